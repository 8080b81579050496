#pragma once

#include "render/offscreen_frame.h"
#include "surfaces/surface_engine.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace surfaces {

// The six schemes of one net side by side, three to a row in kind order,
// each in a cell with its title above its picture:
//
//   +--------------+--------------+--------------+
//   | BEZIER       | TRIANGULAR.. | CARDINAL     |   title strip (SixUpTitleHeight)
//   | [tile 0]     | [tile 1]     | [tile 2]     |   tile: width / 3 x height / 2 - title
//   +--------------+--------------+--------------+
//   | BETA-SPLINE  | B-SPLINE     | COONS        |
//   | [tile 3]     | [tile 4]     | [tile 5]     |
//   +--------------+--------------+--------------+
//
// Tile k is exactly the picture RenderOffscreenFrame draws of kind k over the
// same net at the tile's size with the same view, so all six turn together.
struct SixUpLayout {
    int cellWidth = 0;
    int cellHeight = 0;
    int titleHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;

    // The top left corner of tile k in the whole picture.
    int TileX(int k) const { return (k % 3) * cellWidth; }
    int TileY(int k) const { return (k / 3) * cellHeight + titleHeight; }
};

// The layout of a width x height six-up picture; tile sides of 0 when it is
// too small for one.
SixUpLayout SixUpLayoutFor(int width, int height);

// The title of kind k in the picture: its name in capitals.
std::string SixUpTitle(SurfaceKind kind);

// The lit pixels of title written from (x, y), its top left, cut at the
// column limit: each entry is the top left of a kSixUpTitleScale square.
constexpr int kSixUpTitleScale = 2;
constexpr int kSixUpTitleMargin = 4;
std::vector<std::array<int, 2>> TitlePixels(const std::string& title, int x, int y, int limit);

// The whole picture: every tile rendered (request.Width x request.Height is
// the whole picture's size), the titles written into their strips. The
// surface's net and parameters are used, its own kind is not. The reason
// instead when a tile cannot be rendered or the picture is too small.
std::variant<FramePicture, std::string> RenderSixUp(
    const SurfaceEngine& surface, const FrameRequest& request);

} // namespace surfaces

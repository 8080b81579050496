#pragma once

// Reading a rendered picture in tests: pixels by position, the lit yellow of
// the surface, and where a point of the model lands under given matrices.

#include "geometry/point3.h"
#include "support/recording_gl.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace surfaces {

namespace frame_pixels {

struct Rgba {
    int r, g, b, a;
};

// width x height RGBA bytes, top row first.
class Picture {
public:
    Picture(int width, int height, std::vector<std::uint8_t> bytes)
        : width_(width)
        , height_(height)
        , bytes_(std::move(bytes))
    {
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Column x, row y from the top.
    Rgba At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
        return { bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3] };
    }

    // A lit yellow: red and green alike and clearly above the background, no
    // blue (the material has no specular part).
    static bool IsYellow(const Rgba& p)
    {
        return p.r > 60 && p.g > 60 && std::abs(p.r - p.g) <= 2 && p.b <= 2;
    }

    bool YellowNear(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Inside(x + dx, y + dy) && IsYellow(At(x + dx, y + dy)))
                    return true;
        return false;
    }

    int CountYellow() const
    {
        int count = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                count += IsYellow(At(x, y)) ? 1 : 0;
        return count;
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

// Window position (column, row from the top) of a point under the matrices
// of a width x height view.
inline std::array<int, 2> Project(
    const RecordingGl& matrices, const Point3& p, int width, int height)
{
    const auto& mv = matrices.ModelView();
    const auto& pr = matrices.Projection();
    const double object[4] = { p.x, p.y, p.z, 1.0 };
    double eye[4] = {}, clip[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            eye[r] += mv[k * 4 + r] * object[k];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            clip[r] += pr[k * 4 + r] * eye[k];
    const double x = (clip[0] / clip[3] + 1) / 2 * width;
    const double y = (clip[1] / clip[3] + 1) / 2 * height;
    return { static_cast<int>(x), height - 1 - static_cast<int>(y) };
}

} // namespace frame_pixels

} // namespace surfaces

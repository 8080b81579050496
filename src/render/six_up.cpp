/*
 * Composes one RGBA picture from an offscreen frame per surface kind. RenderSixUp takes the cell
 * and tile sizes from SixUpLayoutFor, fills the picture with opaque background, then for each kind
 * evaluates a copy of the caller's engine, renders it at tile size, copies its rows into place and
 * writes the title above. TitlePixels turns a title into positions using the small bitmap font,
 * and WriteText expands each position into a square of pixels.
 */
#include "render/six_up.h"

#include "surfaces/surface_deviation.h"
#include "surfaces/surface_kinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace surfaces {

namespace {

// A 5 x 7 pixel font for the titles, row by row from the top, bit 4 the
// leftmost pixel; only the letters the titles use.
struct Glyph {
    char letter;
    unsigned char rows[7];
};

constexpr Glyph kGlyphs[] = {
    { 'A', { 0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11 } },
    { 'B', { 0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E } },
    { 'C', { 0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E } },
    { 'D', { 0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E } },
    { 'E', { 0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F } },
    { 'G', { 0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F } },
    { 'I', { 0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E } },
    { 'L', { 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F } },
    { 'N', { 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11 } },
    { 'O', { 0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E } },
    { 'P', { 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10 } },
    { 'R', { 0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11 } },
    { 'S', { 0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E } },
    { 'T', { 0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04 } },
    { 'U', { 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E } },
    { 'Z', { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F } },
    { '-', { 0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00 } },
};

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kTitleScale = kSixUpTitleScale;
constexpr int kTitleMargin = kSixUpTitleMargin;
// The frame's clear colour (0.1 grey) and a light grey for the text.
constexpr std::uint8_t kBackground = 26;
constexpr std::uint8_t kText = 220;

// Gives null for a character without a glyph, such as the space; TitlePixels then draws nothing
// but still advances.
const Glyph* GlyphOf(char c)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == c)
            return &glyph;
    return nullptr;
}

void SetPixel(FramePicture& picture, int x, int y, std::uint8_t grey)
{
    if (x < 0 || y < 0 || x >= picture.Width || y >= picture.Height)
        return;
    // The cast comes before the multiplication, so the index is formed in size_t and a large
    // picture does not overflow int.
    std::uint8_t* p = &picture.Rgba[(static_cast<std::size_t>(y) * picture.Width + x) * 4];
    p[0] = p[1] = p[2] = grey;
    p[3] = 255;
}

// Writes text from (x, y), its top left, clipped to the width limit.
void WriteText(FramePicture& picture, const std::string& text, int x, int y, int limit)
{
    for (const auto& [px, py] : TitlePixels(text, x, y, limit))
        for (int dy = 0; dy < kTitleScale; ++dy)
            for (int dx = 0; dx < kTitleScale; ++dx)
                SetPixel(picture, px + dx, py + dy, kText);
}

} // namespace

// For 640 x 480 the cells are 213 x 240, the title strip is 7 * 2 + 2 * 4 = 22 high and the tiles
// are 213 x 218. The column left over by the division by 3 stays background.
SixUpLayout SixUpLayoutFor(int width, int height)
{
    SixUpLayout layout;
    layout.cellWidth = std::max(0, width / 3);
    layout.cellHeight = std::max(0, height / 2);
    layout.titleHeight = kGlyphHeight * kTitleScale + 2 * kTitleMargin;
    layout.tileWidth = layout.cellWidth;
    layout.tileHeight = std::max(0, layout.cellHeight - layout.titleHeight);
    // Both sides become 0 together, so callers need to test only one of them.
    if (layout.tileWidth == 0 || layout.tileHeight == 0)
        layout.tileWidth = layout.tileHeight = 0;
    return layout;
}

std::vector<std::array<int, 2>> TitlePixels(const std::string& title, int x, int y, int limit)
{
    std::vector<std::array<int, 2>> pixels;
    for (char c : title) {
        // A letter is written whole or not at all, and the first that does not fit ends the title.
        // In a cell 200 wide starting at 0, the 17th letter of TRIANGULAR BEZIER would span 196 to
        // 206, so the final R is dropped.
        if (x + kGlyphWidth * kTitleScale > limit)
            break;
        if (const Glyph* glyph = GlyphOf(c))
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int col = 0; col < kGlyphWidth; ++col)
                    if (glyph->rows[row] & (0x10 >> col))
                        pixels.push_back({ x + col * kTitleScale, y + row * kTitleScale });
        x += (kGlyphWidth + 1) * kTitleScale;
    }
    return pixels;
}

std::string SixUpTitle(SurfaceKind kind)
{
    // Indexed by the kind's value, so the entries must stay in the order of the enumeration. A
    // letter new to these titles also needs an entry in kGlyphs, or it shows as a gap.
    static constexpr const char* kTitles[]
        = { "Bezier", "Triangular Bezier", "Cardinal", "Beta-spline", "B-spline", "Coons" };
    const SurfaceKindTraits* traits = KindTraits(kind);
    std::string title = traits ? kTitles[kind] : "";
    // toupper is defined only for values of unsigned char and EOF, hence the cast of a possibly
    // negative char.
    for (char& c : title)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

std::variant<FramePicture, std::string> RenderSixUp(
    const SurfaceEngine& surface, const FrameRequest& request)
{
    const SixUpLayout layout = SixUpLayoutFor(request.Width, request.Height);
    if (layout.tileWidth == 0)
        return "a six-up picture of " + std::to_string(request.Width) + "x"
            + std::to_string(request.Height) + " has no room for its tiles: it needs at least 3x"
            + std::to_string(2 * (layout.titleHeight + 1));
    FramePicture picture { request.Width, request.Height, {} };
    picture.Rgba.assign(static_cast<std::size_t>(request.Width) * request.Height * 4, kBackground);
    // The fill above wrote the grey into the alpha bytes too; this makes each pixel opaque.
    for (std::size_t p = 3; p < picture.Rgba.size(); p += 4)
        picture.Rgba[p] = 255;

    FrameRequest tile = request;
    tile.Width = layout.tileWidth;
    tile.Height = layout.tileHeight;
    for (const SurfaceKindTraits& traits : kSurfaceKinds) {
        const int k = traits.kind;
        auto engine = EvaluatedCopy(surface, traits.kind);
        if (!engine)
            return std::string("cannot allocate the sample grids");
        engine->Recalc = true;
        // A probe outside the triangle has no point on the triangular patch.
        FrameRequest own = tile;
        // Only this tile's copy of the request loses the probe, so the other kinds still show it.
        if (traits.triangular && own.Probe && (*own.Probe)[0] + (*own.Probe)[1] > 1)
            own.Probe.reset();
        auto rendered = RenderOffscreenFrame(*engine, own);
        // One failed tile gives up the whole picture; a partly filled one is never returned.
        if (const std::string* failure = std::get_if<std::string>(&rendered))
            return *failure;
        const FramePicture& part = std::get<FramePicture>(rendered);
        // Copied row by row because the picture's rows are longer than the tile's. At 640 x 480,
        // tile 4 starts at column 213 and row 262, so its first row goes to pixel 262 * 640 + 213.
        for (int y = 0; y < part.Height; ++y)
            std::memcpy(&picture.Rgba[(static_cast<std::size_t>(layout.TileY(k) + y) * picture.Width
                                          + layout.TileX(k))
                            * 4],
                &part.Rgba[static_cast<std::size_t>(y) * part.Width * 4],
                static_cast<std::size_t>(part.Width) * 4);
        WriteText(picture, SixUpTitle(traits.kind), layout.TileX(k) + kTitleMargin,
            (k / 3) * layout.cellHeight + kTitleMargin, layout.TileX(k) + layout.cellWidth);
    }
    return picture;
}

} // namespace surfaces

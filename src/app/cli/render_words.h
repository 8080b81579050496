#pragma once

#include "app/cli/render_options.h"
#include "app/cli/surface_words.h"

#include <optional>
#include <string>

// The words of "surfaces render": the surface options, then
// --model dotted|wire|solid, --shading flat|smooth, --vertices on|off,
// --polygon on|off, --rotate-x DEG, --rotate-y DEG, --size WxH and
// --output FILE (required).
struct RenderWords {
    SurfaceWords surface;
    Word model { "--model" }, shading { "--shading" }, vertices { "--vertices" },
        polygon { "--polygon" }, rotateX { "--rotate-x" }, rotateY { "--rotate-y" },
        size { "--size" }, output { "--output" };
};

// The largest picture side accepted, in pixels.
constexpr int kMaxPictureSide = 8192;

CLI::App* AddRenderCommand(CLI::App& app, RenderWords& words);

// The message of the first bad word, if any.
std::optional<std::string> ConvertRenderWords(const RenderWords& words, RenderOptions& options);

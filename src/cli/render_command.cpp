#include "cli/render_command.h"

#include "io/atomic_file.h"
#include "cli/surface_build.h"
#include "render/png_image.h"

#include <ostream>

int RunRender(const RenderOptions& options, std::ostream& err)
{
    SurfaceEngine engine;
    if (!BuildSurface(engine, options, err))
        return 1;
    engine.Recalc = true;

    auto rendered = RenderOffscreenFrame(engine, options.frame);
    if (const std::string* failure = std::get_if<std::string>(&rendered)) {
        err << "surfaces: " << *failure << '\n';
        return 1;
    }
    const std::optional<std::string> png = EncodePng(std::get<FramePicture>(rendered));
    if (!png) {
        err << "surfaces: cannot encode the picture as PNG\n";
        return 1;
    }
    if (const auto failure = WriteFileAtomically(options.output, *png)) {
        err << "surfaces: " << *failure << '\n';
        return 1;
    }
    return 0;
}

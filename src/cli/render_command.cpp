/*
 * Carries one render request through to its PNG file: build the surface, draw it offscreen, encode
 * the picture, write it. Each stage that fails ends the run with a message and status 1, while a
 * probe off the triangular patch gives 2. The output is written only after the whole picture has
 * been encoded.
 */
#include "cli/render_command.h"

#include "cli/crash_report.h"
#include "cli/surface_build.h"
#include "io/atomic_file.h"
#include "render/png_image.h"
#include "render/six_up.h"

#include <optional>
#include <ostream>
#include <string>

namespace surfaces {

int RunRender(const RenderOptions& options, std::ostream& err)
{
    SurfaceEngine engine;
    if (!BuildSurface(engine, options, err))
        return 1;
    engine.Recalc = true;
    // ReadProbe can check u and v only one by one, so 0.7,0.6 gets this far although its sum is
    // 1.3. The test waits until here because it needs the kind, which another option gives.
    if (const auto& probe = options.frame.Probe; probe && !options.sixUp
        && options.kind == kTriangularBezier && (*probe)[0] + (*probe)[1] > 1) {
        err << "surfaces: --probe: " << (*probe)[0] << "," << (*probe)[1]
            << " lies outside the triangular patch (u + v must be at most 1)\n";
        return 2;
    }

    const std::string size
        = std::to_string(options.frame.Width) + "x" + std::to_string(options.frame.Height);
    // The GL driver (Mesa's llvmpipe) may crash, rather than fail, when it
    // runs out of memory for a large picture.
    std::optional<CrashReport> crashReport(std::in_place,
        "surfaces: rendering the " + size
            + " picture crashed, most likely the OpenGL driver for want of memory");
    auto rendered = options.sixUp ? RenderSixUp(engine, options.frame)
                                  : RenderOffscreenFrame(engine, options.frame);
    // Ended as soon as the drawing is over, so that its message about the driver does not cover
    // the encoding and the writing.
    crashReport.reset();
    if (const std::string* failure = std::get_if<std::string>(&rendered)) {
        err << "surfaces: " << *failure << '\n';
        return 1;
    }
    const std::optional<std::string> png = EncodePng(std::get<FramePicture>(rendered));
    if (!png) {
        err << "surfaces: cannot encode the " << size << " picture as PNG: not enough memory\n";
        return 1;
    }
    if (const auto failure = WriteFileAtomically(options.output, *png)) {
        err << "surfaces: " << *failure << '\n';
        return 1;
    }
    return 0;
}

} // namespace surfaces

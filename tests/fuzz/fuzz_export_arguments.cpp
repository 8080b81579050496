// The argument list of `surfaces`, one word per line of the input (a line may
// be empty). Whatever the words, the parser either prints help (status 0),
// rejects them with a message and the usage on the error stream (status 2),
// or returns a request whose parameters obey the viewer's rules. An accepted
// export is then run with its output going to a string instead of a file,
// and must write a surface without an infinity or a NaN in it (checked in the
// text formats); an accepted analyse likewise, its report. An accepted render
// is only checked: drawing it needs OpenGL and writes a file.

#include "cad/surface_file.h"
#include "cli/analyse_command.h"
#include "cli/command_line.h"
#include "cli/export_command.h"
#include "cli/render_options.h"
#include "fuzz_check.h"
#include "surfaces/surface_kinds.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace surfaces {

namespace {

// Lines of the input; a last line without its newline counts too.
std::vector<std::string> SplitLines(std::string_view input)
{
    std::vector<std::string> words;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        words.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    return words;
}

void CheckSurface(const SurfaceOptions& options)
{
    FUZZ_CHECK(options.kind >= kBezier && options.kind <= kCoons, "kind %d", int(options.kind));
    FUZZ_CHECK(options.density >= 1 && options.density <= 99, "density %d", options.density);
    FUZZ_CHECK(
        std::isfinite(options.beta1) && options.beta1 > 0, "beta1 %g", double(options.beta1));
    FUZZ_CHECK(
        std::isfinite(options.beta2) && options.beta2 >= 0, "beta2 %g", double(options.beta2));
    FUZZ_CHECK(options.tension >= 0 && options.tension <= 1, "tension %g", double(options.tension));
}

void CheckRender(const RenderOptions& options)
{
    CheckSurface(options);
    const FrameRequest& frame = options.frame;
    FUZZ_CHECK(frame.Width >= 1 && frame.Width <= kMaxPictureSide && frame.Height >= 1
            && frame.Height <= kMaxPictureSide,
        "picture size %dx%d", frame.Width, frame.Height);
    FUZZ_CHECK(std::isfinite(frame.RotateX) && std::isfinite(frame.RotateY), "rotation %g, %g",
        frame.RotateX, frame.RotateY);
    FUZZ_CHECK(!options.output.empty(), "an empty output name");
    FUZZ_CHECK(std::isfinite(frame.Options.CurvatureRange) && frame.Options.CurvatureRange >= 0,
        "curvature range %g", frame.Options.CurvatureRange);
}

// Runs the continuity report into a string: it must succeed and hold only
// finite numbers.
void CheckAnalyse(AnalyseOptions options)
{
    CheckSurface(options);
    FUZZ_CHECK(!options.output || !options.output->empty(), "an empty output name");
    options.output.reset();
    if (!options.seed)
        options.seed = 0;
    std::ostringstream out, err;
    const int status = RunAnalyse(options, out, err);
    const std::string text = out.str();
    FUZZ_CHECK(status == 0, "analyse status %d: %s", status, err.str().c_str());
    FUZZ_CHECK(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos,
        "a number that is not finite in the report");
}

// Runs the request into a string: the same evaluation and formatting, no file.
void CheckExport(ExportOptions options)
{
    CheckSurface(options);
    FUZZ_CHECK(!options.output || !options.output->empty(), "an empty output name");
    options.output.reset();
    if (!options.seed)
        options.seed = 0;
    std::ostringstream out, err;
    const int status = RunExport(options, out, err, FormatSurfaceFile);
    const std::string text = out.str();
    FUZZ_CHECK(status == 0, "export status %d: %s", status, err.str().c_str());
    FUZZ_CHECK(!text.empty(), "an empty export");
    // The mesh formats are binary, where any bytes may spell "nan"; the
    // samples they hold are those of the text formats.
    if (ExportFormatRow(options.format).family != ExportFamily::kMesh)
        FUZZ_CHECK(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos
                && text.find("NAN") == std::string::npos && text.find("INF") == std::string::npos,
            "a sample that is not finite in the export");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> args
        = SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    const auto parsed = ParseCommandLine(args, out, err);

    if (const int* status = std::get_if<int>(&parsed)) {
        FUZZ_CHECK(*status == 0 || *status == 2, "status %d", *status);
        if (*status == 0) {
            FUZZ_CHECK(!out.str().empty() && err.str().empty(), "help not on standard output");
        } else {
            FUZZ_CHECK(err.str().rfind("surfaces: ", 0) == 0 && out.str().empty(),
                "a usage error without its message: '%s'", err.str().c_str());
        }
        return 0;
    }
    FUZZ_CHECK(out.str().empty() && err.str().empty(), "the parser wrote for a good request");
    if (const auto* render = std::get_if<RenderOptions>(&parsed))
        CheckRender(*render);
    else if (const auto* compare = std::get_if<CompareOptions>(&parsed)) {
        CheckSurface(*compare);
        FUZZ_CHECK(KindTraits(compare->with), "a comparison with kind %d", compare->with);
    } else if (const auto* analyse = std::get_if<AnalyseOptions>(&parsed))
        CheckAnalyse(*analyse);
    else
        CheckExport(std::get<ExportOptions>(parsed));
    return 0;
}

} // namespace surfaces

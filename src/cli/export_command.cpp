/*
 * Builds and evaluates a surface, encodes it completely in memory and only then writes it, so a
 * failed encoding leaves no partial output. The encoder comes from the caller, which keeps this
 * code independent of the libraries behind the formats.
 */
#include "cli/export_command.h"

#include "cli/surface_build.h"
#include "io/atomic_file.h"
#include "surfaces/surface_kinds.h"

#include <ostream>

namespace surfaces {

int RunExport(
    const ExportOptions& options, std::ostream& out, std::ostream& err, SurfaceEncoder encode)
{
    SurfaceEngine engine;
    if (!BuildSurface(engine, options, err))
        return 1;
    // Must come before encoding, which expects an evaluated engine.
    engine.EvaluateSurface();

    const ExportFormat format = options.format;
    // Other formats have no place for the analysis. The options conflict, so the status is 2, as
    // for a usage error.
    if (options.analysis && format != ExportFormat::kCsv && format != ExportFormat::kObj) {
        err << "surfaces: --analysis: the analysis goes into csv or obj only\n";
        return 2;
    }
    std::string failure;
    // CSV with analysis bypasses encode, whose arguments can ask for normals but not curvatures;
    // OBJ needs only the normals and goes through it.
    const std::optional<SurfaceFile> file = options.analysis && format == ExportFormat::kCsv
        ? SurfaceFile { FormatSurfaceCsvWithAnalysis(engine), {} }
        : encode(
            engine, format, options.analysis ? ObjNormals::kExact : ObjNormals::kNone, failure);
    if (!file) {
        err << "surfaces: cannot write " << options.output.value_or("the standard output") << ": "
            << failure << '\n';
        return 1;
    }
    const std::string& text = file->bytes;
    if (options.output) {
        if (const auto writeFailure = WriteFileAtomically(*options.output, text)) {
            err << "surfaces: " << *writeFailure << '\n';
            return 1;
        }
    } else {
        // Written by size, because binary formats such as GLB may contain zero bytes.
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            err << "surfaces: cannot write the standard output\n";
            return 1;
        }
    }
    // What a written file does not show at a glance: how close the exact
    // surface passes by the samples.
    if (!file->note.empty())
        err << SurfaceKindName(engine.SurfKind) << ": " << file->note << '\n';
    return 0;
}

} // namespace surfaces

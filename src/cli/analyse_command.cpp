/*
 * Builds the surface, formats its whole continuity report in memory and then sends it to exactly
 * one place, the named file or the output stream. Unlike an export, it does not call
 * EvaluateSurface itself.
 */
#include "cli/analyse_command.h"

#include "cli/surface_build.h"
#include "io/atomic_file.h"
#include "io/continuity_text.h"
#include "surfaces/continuity.h"

#include <ostream>

namespace surfaces {

int RunAnalyse(const AnalyseOptions& options, std::ostream& out, std::ostream& err)
{
    SurfaceEngine engine;
    if (!BuildSurface(engine, options, err))
        return 1;
    const ContinuityReport report = ReportContinuity(engine);
    const std::string text = options.format == ReportFormat::kJson
        ? FormatContinuityJson(engine, report)
        : FormatContinuityTable(engine, report);
    if (options.output) {
        if (const auto failure = WriteFileAtomically(*options.output, text)) {
            err << "surfaces: " << *failure << '\n';
            return 1;
        }
        return 0;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing before the test matters: a buffered stream can accept the text and fail only when
    // it reaches the device, as on a full disk.
    out.flush();
    if (!out) {
        err << "surfaces: cannot write the standard output\n";
        return 1;
    }
    return 0;
}

} // namespace surfaces

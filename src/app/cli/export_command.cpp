/*
 * Runs one export from seed to written output. Density and seed are set before the net is created,
 * and the kind and parameters before the surface is evaluated, as each step works on what the
 * engine holds by then.
 */
#include "app/cli/export_command.h"

#include "app/cli/atomic_file.h"

#include <ostream>

namespace {

constexpr int kNetSize = 6;

} // namespace

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err)
{
    SurfaceEngine engine;
    engine.Density = options.density;
    if (options.seed) {
        engine.SeedRandom(*options.seed);
    } else {
        engine.SeedRandom();
        // Sent to err so that it does not mix with the exported data on out.
        err << "seed: " << engine.Seed << '\n';
    }
    // Leaves before the evaluation when the grids are missing.
    if (engine.CreateNet(kNetSize, kNetSize) != 0 || !engine.HasGrids()) {
        err << "surfaces: not enough memory for the control net and the sample grid\n";
        return 1;
    }
    engine.SurfKind = options.kind;
    engine.TensionA = options.tension;
    engine.Beta1 = options.beta1;
    engine.Beta2 = options.beta2;
    engine.EvaluateSurface();

    const std::string text = FormatSurface(engine, options.format);
    if (options.output) {
        if (const auto failure = WriteFileAtomically(*options.output, text)) {
            err << "surfaces: " << *failure << '\n';
            return 1;
        }
        return 0;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Buffered data may fail only when it reaches the device, so the flush must precede the stream
    // check.
    out.flush();
    if (!out) {
        err << "surfaces: cannot write the standard output\n";
        return 1;
    }
    return 0;
}

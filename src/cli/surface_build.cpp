#include "cli/surface_build.h"

#include <ostream>

namespace surfaces {

bool BuildSurface(SurfaceEngine& engine, const SurfaceOptions& options, std::ostream& err)
{
    engine.Density = options.density;
    if (options.seed) {
        engine.SeedRandom(*options.seed);
    } else {
        engine.SeedRandom();
        err << "seed: " << engine.Seed << '\n';
    }
    if (engine.CreateNet(kNetRows, kNetCols) != 0 || !engine.HasGrids()) {
        err << "surfaces: not enough memory for the control net and the sample grid\n";
        return false;
    }
    engine.SurfKind = options.kind;
    engine.TensionA = options.tension;
    engine.Beta1 = options.beta1;
    engine.Beta2 = options.beta2;
    return true;
}

} // namespace surfaces

/*
 * Turns surface options into a SurfaceState and, through BuildSurface, restores that state into an
 * engine. The kind and parameters are taken from the options even with a net file, since the --net
 * row has already stored the file's values there and later rows may have changed them.
 */
#include "cli/surface_build.h"

#include "surfaces/surface_commands.h"

#include <ostream>

namespace surfaces {

SurfaceState SurfaceStateOf(const SurfaceOptions& options, std::ostream& err)
{
    SurfaceState state;
    if (options.net) {
        state.net = options.net->net;
        state.seed = options.net->seed;
    } else {
        if (options.seed) {
            state.seed = *options.seed;
        } else {
            // Used only to draw a seed from the clock; the net is then generated from that number
            // just as from a given one.
            NetData clock;
            clock.SeedRandom();
            state.seed = clock.Seed;
            err << "seed: " << clock.Seed << '\n';
        }
        state.net = GeneratedNet(*state.seed);
    }
    state.kind = options.kind;
    state.density = options.density;
    state.tension = options.tension;
    state.beta1 = options.beta1;
    state.beta2 = options.beta2;
    return state;
}

bool BuildSurface(SurfaceEngine& engine, const SurfaceOptions& options, std::ostream& err)
{
    const SurfaceState state = SurfaceStateOf(options, err);
    SurfaceCommands(engine).Restore(state);
    if (!engine.HasGrids()) {
        err << "surfaces: not enough memory for the control net and the sample grid\n";
        return false;
    }
    return true;
}

} // namespace surfaces

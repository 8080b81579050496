#include "cli/net_command.h"

#include "cli/net_file_codec.h"
#include "geometry/net_data.h"
#include "io/atomic_file.h"

#include <ostream>

namespace surfaces {

int RunNet(const NetOptions& options, std::ostream& err)
{
    SurfaceState state;
    if (options.net) {
        state.net = options.net->net;
        state.seed = options.net->seed;
    } else {
        NetData clock;
        if (!options.seed) {
            clock.SeedRandom();
            err << "seed: " << clock.Seed << '\n';
        }
        state.seed = options.seed ? *options.seed : clock.Seed;
        state.net = GeneratedNet(*state.seed);
    }
    state.kind = options.kind;
    state.density = options.density;
    state.tension = options.tension;
    state.beta1 = options.beta1;
    state.beta2 = options.beta2;
    if (!NetFiles().format) {
        err << "surfaces: net files are written by the viewer program\n";
        return 1;
    }
    if (const auto failure = WriteFileAtomically(options.output, NetFiles().format(state))) {
        err << "surfaces: " << *failure << '\n';
        return 1;
    }
    return 0;
}

} // namespace surfaces

/*
 * Turns the options of the net command into a SurfaceState and writes its text to the output file
 * through the installed codec.
 */
#include "cli/net_command.h"

#include "cli/net_file_codec.h"
#include "cli/surface_build.h"
#include "geometry/net_data.h"
#include "io/atomic_file.h"

#include <ostream>

namespace surfaces {

int RunNet(const NetOptions& options, std::ostream& err)
{
    const SurfaceState state = SurfaceStateOf(options, err);
    // The function is null until a codec is installed, so it is tested before the call.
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

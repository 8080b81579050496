/*
 * Measures one surface against another kind over the same net and prints the largest and the root
 * mean square distance. The two result lines go to the output stream alone, and remarks and errors
 * to the error stream, so the output can be read by a program.
 */
#include "cli/compare_command.h"

#include "cli/surface_build.h"
#include "io/number_text.h"
#include "surfaces/surface_deviation.h"
#include "surfaces/surface_kinds.h"

#include <charconv>
#include <ostream>
#include <string>

namespace surfaces {

namespace {

// value with 17 significant digits, enough to read back the same double.
std::string Digits17(double value)
{
    return NumberWithDigits(value, 17);
}

} // namespace

int RunCompare(const CompareOptions& options, std::ostream& out, std::ostream& err)
{
    SurfaceEngine engine;
    if (!BuildSurface(engine, options, err))
        return 1;
    const Deviation deviation = SchemeDeviation(engine, options.kind, options.with);
    // Zero rows is how SchemeDeviation's result shows that there was nothing to measure with.
    if (deviation.rows == 0) {
        err << "surfaces: cannot allocate the sample grids\n";
        return 1;
    }
    out << "max " << Digits17(deviation.max) << '\n' << "rms " << Digits17(deviation.rms) << '\n';
    out.flush();
    if (!out) {
        err << "surfaces: cannot write the standard output\n";
        return 1;
    }
    // A remark, not a failure: the status stays 0. With 3 samples beyond the edge and 97 counted
    // it reads "3 of 100 samples".
    if (deviation.beyond > 0)
        err << deviation.beyond << " of " << deviation.beyond + deviation.counted << " samples of "
            << SurfaceKindName(options.kind) << " lie beyond the edge of "
            << SurfaceKindName(options.with) << " and are left out\n";
    return 0;
}

} // namespace surfaces

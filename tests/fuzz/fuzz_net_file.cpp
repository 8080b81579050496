// The net file reader over arbitrary bytes. A text it accepts must hold a
// state within every limit (finite coordinates within kMaxNetCoordinate, a
// density in range, the parameters' ranges, a kind or none), and writing
// that state and reading it back must give it again bit for bit.

#include "fuzz_check.h"
#include "io/net_file.h"
#include "surfaces/parameter_rules.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace surfaces {
namespace {

void CheckState(const SurfaceState& state)
{
    for (const auto& row : state.net)
        for (const Point3& p : row)
            for (double c : { p.x, p.y, p.z })
                FUZZ_CHECK(
                    std::isfinite(c) && std::abs(c) <= kMaxNetCoordinate, "coordinate %g", c);
    FUZZ_CHECK(
        state.density >= kMinDensity && state.density <= kMaxDensity, "density %d", state.density);
    FUZZ_CHECK(state.tension >= 0 && state.tension <= 1, "tension %g", double(state.tension));
    FUZZ_CHECK(state.beta1 > 0 && std::isfinite(state.beta1), "beta1 %g", double(state.beta1));
    FUZZ_CHECK(state.beta2 >= 0 && std::isfinite(state.beta2), "beta2 %g", double(state.beta2));
    FUZZ_CHECK(state.kind >= kNoSurface && state.kind <= kCoons, "kind %d", int(state.kind));
    FUZZ_CHECK(!state.seed || SameBits(state.net, GeneratedNet(*state.seed)), "seed %u",
        unsigned(*state.seed));
}

} // namespace
} // namespace surfaces

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace surfaces;
    const auto read = ReadNetFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (const auto* error = std::get_if<NetFileError>(&read)) {
        FUZZ_CHECK(!error->problem.empty(), "an error without a problem");
        return 0;
    }
    const SurfaceState& state = std::get<SurfaceState>(read);
    CheckState(state);
    const auto again = ReadNetFile(FormatNetFile(state));
    FUZZ_CHECK(std::holds_alternative<SurfaceState>(again), "%s",
        std::get<NetFileError>(again).Message().c_str());
    FUZZ_CHECK(
        SameBits(std::get<SurfaceState>(again), state), "the written state reads back otherwise");
    return 0;
}

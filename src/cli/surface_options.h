#pragma once

#include "cli/option_table.h"
#include "surfaces/parameter_rules.h"
#include "surfaces/surface_engine.h"
#include "surfaces/surface_state.h"

#include <cstdint>
#include <optional>

namespace surfaces {

// A net read from a net file (--net): its points and, if unedited, its seed.
struct NetFromFile {
    NetPoints net;
    std::optional<std::uint32_t> seed;

    bool operator==(const NetFromFile& other) const
    {
        return SameBits(net, other.net) && seed == other.seed;
    }
};

// The surface a command-line command builds: the kind, the net's seed (or a
// net from a file) and the parameters, already replaced and narrowed as the
// viewer stores them. The defaults are the viewer's.
struct SurfaceOptions {
    SurfaceKind kind = kBezier;
    std::optional<std::uint32_t> seed; // none: seed from the clock
    std::optional<NetFromFile> net; // the net of --net FILE instead of a seed
    int density = kDefaultDensity;
    float beta1 = kDefaultBeta1;
    float beta2 = kDefaultBeta2;
    float tension = kDefaultTension;

    bool operator==(const SurfaceOptions&) const = default;
};

// The options that choose the surface, shared by every command that builds
// one: --net FILE, --surface KIND, --seed N, --density D, --beta1 X,
// --beta2 X, --tension A, each converted with the viewer's rules. --net
// comes first: the file gives the net, the kind and the parameters, and the
// options after it change them.
OptionTable<SurfaceOptions> SurfaceOptionTable();

// What is wrong with the surface options as given, for a command that draws
// a surface: --net together with --seed, or no kind (neither --surface nor a
// net file with one). The words are those of a table that begins with
// SurfaceOptionTable's rows.
std::optional<std::string> SurfaceOptionsProblem(
    const SurfaceOptions& options, const CommandWords& words, bool kindNeeded);
// Whether the words name a kind: --surface, or a net file.
bool SurfaceKindGiven(const CommandWords& words);

} // namespace surfaces

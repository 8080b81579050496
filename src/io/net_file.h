#pragma once

#include "surfaces/surface_state.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace surfaces {

// Net files: a control net with its surface kind and parameters, as a small
// JSON document (docs/net-file.md):
//
//   {
//     "format": "surfaces-net",
//     "version": 1,
//     "kind": "cardinal",          a command-line kind name, or "none"
//     "density": 36,               kMinDensity..kMaxDensity
//     "tension": 0.5,              0..1
//     "beta1": 1.0,                above 0
//     "beta2": 0.0,                0 or above
//     "seed": 20240501,            only while the net is the seed's, unedited
//     "net": [[[x, y, z], ... 6 points], ... 6 rows]   Net[i][j], i outer
//   }
//
// Every number is written with 17 significant digits (floats as the double
// they are), so a file reads back to the same state bit for bit. Fields the
// reader does not know are ignored; a newer version is refused.

inline constexpr std::string_view kNetFileFormat = "surfaces-net";
inline constexpr int kNetFileVersion = 1;
// A net file is a few kilobytes; anything larger is not read.
inline constexpr std::size_t kMaxNetFileSize = 1 << 20;

std::string FormatNetFile(const SurfaceState& state);

// Why a text is not a net file: the field at fault ("beta1",
// "net[2][3][1]"; empty for the document as a whole) and what is wrong.
struct NetFileError {
    std::string field;
    std::string problem;

    // "\"beta1\": must be a number above 0", or the problem alone.
    std::string Message() const;
};

// The state in text, or the first thing wrong with it. A seed whose net is
// not the one in the file is dropped (the net was edited by hand).
std::variant<SurfaceState, NetFileError> ReadNetFile(std::string_view text);

// Reads the file at path (at most kMaxNetFileSize bytes) as a net file; an
// unreadable file is an error with the reason in its problem.
std::variant<SurfaceState, NetFileError> ReadNetFileAt(const std::string& path);

} // namespace surfaces

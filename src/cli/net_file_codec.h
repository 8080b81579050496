#pragma once

#include "surfaces/surface_state.h"

#include <string>
#include <variant>
#include <vector>

namespace surfaces {

// How the command line reads and writes net files. Their JSON is Qt's, which
// the viewer program loads and the headless launcher does not, so that the
// launcher starts at once: it hands every command line that names a net file
// (NamesNetFile) to the viewer program, whose command line installs the codec.
struct NetFileCodec {
    // The state in the file at path, or why there is none
    // ("\"beta1\": must be a number above 0").
    std::variant<SurfaceState, std::string> (*read)(const std::string& path) = nullptr;
    std::string (*format)(const SurfaceState& state) = nullptr;
};

// The codec in use; empty until one is installed.
const NetFileCodec& NetFiles();
void InstallNetFileCodec(const NetFileCodec& codec);

// Whether the arguments after the program name name a net file: the net
// command, or --net anywhere.
bool NamesNetFile(const std::vector<std::string>& args);

} // namespace surfaces

#pragma once

#include "app/cli/option_word.h"
#include "app/cli/surface_options.h"

#include <optional>
#include <string>

// The options that choose the surface, shared by every command that builds
// one: --surface KIND (required), --seed N, --density D, --beta1 X,
// --beta2 X, --tension A.
struct SurfaceWords {
    Word surface { "--surface" }, seed { "--seed" }, density { "--density" }, beta1 { "--beta1" },
        beta2 { "--beta2" }, tension { "--tension" };
};

void AddSurfaceWords(CLI::App& command, SurfaceWords& words);

// Converts the given words into options with the viewer's rules; the
// message of the first bad word, if any.
std::optional<std::string> ConvertSurfaceWords(const SurfaceWords& words, SurfaceOptions& options);

#pragma once

#include "surfaces/surface_engine.h"
#include "surfaces/surface_state.h"

#include <functional>

namespace surfaces {

// The one way the surface changes: the window's controls, its undo steps,
// net files and the command line all hand a change or a whole state to
// Apply or Restore, which write it into the engine, mark it for evaluation
// (Recalc) and then report it once to the owner (the window redraws, which
// evaluates once).
//
// The engine's Density is the density requested (the window's box); the
// state's density is the one the sample grid is built with, kept here.
class SurfaceCommands {
public:
    explicit SurfaceCommands(SurfaceEngine& engine, std::function<void()> changed = {});

    // Takes the engine as it stands as the current state: its net, kind,
    // parameters, Density as the grid's density and Seed as the net's seed.
    void Adopt();

    // The current state, read from the engine.
    SurfaceState State() const;

    // Makes change (Changed(State(), change)) and reports it.
    void Apply(const SurfaceChange& change);
    // Makes the engine show state: the net point by point (a net is
    // allocated if there is none), a new sample grid only when the density
    // differs, the kind and the parameters; then reports it.
    void Restore(const SurfaceState& state);

private:
    SurfaceEngine& engine_;
    std::function<void()> changed_;
    int density_;
    std::optional<std::uint32_t> seed_;
};

} // namespace surfaces

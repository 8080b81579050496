/*
 * Carries whole surface states into and out of the engine. Apply is a read, a change and a
 * Restore, so a small edit takes the same path as an undo step: grids first, then net points, kind
 * and parameters, and last Recalc and the callback.
 */
#include "surfaces/surface_commands.h"

#include <utility>

namespace surfaces {

SurfaceCommands::SurfaceCommands(SurfaceEngine& engine, std::function<void()> changed)
    : engine_(engine)
    , changed_(std::move(changed))
    , density_(engine.Density)
    , seed_(engine.Seed)
{
}

void SurfaceCommands::Adopt()
{
    density_ = engine_.Density;
    seed_ = engine_.Seed;
}

SurfaceState SurfaceCommands::State() const
{
    SurfaceState state;
    // A net that is absent or of another size leaves state.net at its initial values.
    if (engine_.Net != nullptr && engine_.NetRows == kNetRows && engine_.NetCols == kNetCols)
        for (int i = 0; i < kNetRows; ++i)
            for (int j = 0; j < kNetCols; ++j)
                state.net[i][j] = engine_.Net[i][j];
    state.kind = engine_.SurfKind;
    state.density = density_;
    state.tension = engine_.TensionA;
    state.beta1 = engine_.Beta1;
    state.beta2 = engine_.Beta2;
    state.seed = seed_;
    return state;
}

void SurfaceCommands::Apply(const SurfaceChange& change)
{
    Restore(Changed(State(), change));
}

void SurfaceCommands::Restore(const SurfaceState& state)
{
    SurfaceEngine& e = engine_;
    const bool netMissing = e.Net == nullptr || e.NetRows != kNetRows || e.NetCols != kNetCols;
    if (netMissing) {
        // Density comes first, because the grids are sized from it as they are made.
        e.Density = state.density;
        e.CreateNet(kNetRows, kNetCols);
    } else if (state.density != density_ || e.Samp == nullptr) {
        e.Density = state.density;
        e.DelSamp();
        e.CreateSamp();
    }
    density_ = state.density;
    if (e.Net != nullptr)
        for (int i = 0; i < kNetRows; ++i)
            for (int j = 0; j < kNetCols; ++j)
                e.Net[i][j] = state.net[i][j];
    e.SurfKind = state.kind;
    e.TensionA = state.tension;
    e.Beta1 = state.beta1;
    e.Beta2 = state.beta2;
    // A state without a seed clears seed_ but leaves the engine's Seed alone.
    seed_ = state.seed;
    if (state.seed)
        e.Seed = *state.seed;
    // Set before the callback, which may evaluate at once.
    e.Recalc = true;
    if (changed_)
        changed_();
}

} // namespace surfaces

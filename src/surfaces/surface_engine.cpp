/*
 * Looks SurfKind up in the kind table to run its evaluator and to shape the sample layout.
 */
#include "surfaces/surface_engine.h"

#include "surfaces/surface_kinds.h"

namespace surfaces {

bool SurfaceEngine::EvaluateSurface()
{
    Meshes.Release();
    const SurfaceKindTraits* traits = KindTraits(SurfKind);
    if (!HasGrids() || !traits)
        return false;
    (this->*traits->evaluate)();
    return true;
}

SampleLayout SurfaceEngine::Layout() const
{
    const SurfaceKindTraits* traits = KindTraits(SurfKind);
    // A kind without a row gets the full grid.
    return { SampRows, SampCols, traits && traits->triangular };
}

} // namespace surfaces

#include "surfaces/surface_engine.h"

bool SurfaceEngine::EvaluateSurface()
{
    if (!HasGrids())
        return false;
    switch (SurfKind) {
    case kBezier: MyBezier(); return true;
    case kTriangularBezier: TrianBez(); return true;
    case kCardinal: Kardinal(); return true;
    case kBetaSpline: BetaSpline(); return true;
    case kBSpline: MyBSpline(); return true;
    case kCoons: Coons(); return true;
    default: return false;
    }
}

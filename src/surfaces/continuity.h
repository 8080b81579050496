#pragma once

#include "surfaces/surface_engine.h"
#include "surfaces/surface_kind.h"

#include <string_view>
#include <vector>

namespace surfaces {

// How smoothly two polynomial pieces meet along a joint line, in increasing
// order: the same points (C0), the same tangent plane (G1), the same first
// derivative across the line (C1), in addition the same normal curvature
// across it (G2, which includes G1), and the same second derivative (C2,
// which includes C1 and G2).
enum class Continuity { kNone, kC0, kG1, kC1, kG2, kC2 };

std::string_view ContinuityName(Continuity continuity); // "C0", ..., "none"

// The tolerances of the report, each relative to a size of the data: the
// position to the net's extent, the derivatives to the largest one of their
// order along the line, the normal curvature to the largest one along the
// line plus 1 / extent. The angle is in degrees.
struct ContinuityTolerances {
    double position = 1e-9;
    double angleDegrees = 1e-6;
    double derivative = 1e-9;
    double curvature = 1e-7;
};

// One interior joint line: u = parameter (a line of constant u, across which
// the u derivatives are compared) or v = parameter. The jumps are the
// largest along the line, measured at the sample parameters of the other
// direction, between the piece before the line and the piece after it.
struct JointContinuity {
    char direction = 'u';
    int index = 0; // 1, 2, ... along that direction
    double parameter = 0;
    double positionJump = 0; // |S+ - S-|
    double angleDegrees = 0; // between the two normals
    double derivativeJump = 0; // |S_u+ - S_u-| (S_v for a v line)
    double curvatureJump = 0; // of the normal curvature across the line
    double secondDerivativeJump = 0; // |S_uu+ - S_uu-|
    // The largest cross derivative |S_u| along the line on either side:
    // zero where the scheme's tangents vanish (Cardinal with tension 0).
    double crossTangent = 0;
    // Points of the line where a side has no normal (zero tangent): they
    // take part in the C tests only.
    int degeneratePoints = 0;
    bool c0 = false;
    bool g1 = false;
    bool c1 = false;
    bool g2 = false;
    bool c2 = false;
    Continuity reached = Continuity::kNone;
};

struct ContinuityReport {
    SurfaceKind kind = kNoSurface;
    ContinuityTolerances tolerances;
    std::vector<JointContinuity> joints; // the u lines first, then the v lines
};

// The report of engine's current kind over its net and parameters; no joints
// for a scheme of one piece (Bezier, triangular, Coons) or without a net.
ContinuityReport ReportContinuity(
    const SurfaceEngine& engine, const ContinuityTolerances& tolerances = {});

} // namespace surfaces

/*
 * Finds how smoothly neighbouring polynomial pieces of a surface meet at their interior joint
 * lines. ReportContinuity obtains an evaluator of partial derivatives for the current kind and
 * passes its joint parameters, u lines before v lines, to Measure. Measure walks along one line,
 * evaluates both sides at each point through Across, and keeps the largest jumps together with the
 * largest magnitudes. The verdicts come after the walk, because their tolerances scale with those
 * magnitudes.
 */
#include "surfaces/continuity.h"

#include "surfaces/curvature.h"
#include "surfaces/surface_partials.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace surfaces {

namespace {

// Longest side of the net's bounding box. An empty net leaves -infinity here and coincident points
// leave 0; both become 1, so that Measure can divide by the result.
double NetExtent(const SurfaceEngine& engine)
{
    double lo[3] = { INFINITY, INFINITY, INFINITY };
    double hi[3] = { -INFINITY, -INFINITY, -INFINITY };
    for (int i = 0; i < engine.NetRows; ++i)
        for (int j = 0; j < engine.NetCols; ++j) {
            const Point3& p = engine.Net[i][j];
            const double c[3] = { p.x, p.y, p.z };
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::fmin(lo[k], c[k]);
                hi[k] = std::fmax(hi[k], c[k]);
            }
        }
    const double extent = std::fmax(hi[0] - lo[0], std::fmax(hi[1] - lo[1], hi[2] - lo[2]));
    return extent > 0 ? extent : 1.0;
}

// The side's partials seen across a u line: swapped so that "u" is the cross
// direction for a v line too.
SurfacePartials Across(
    const PartialsForm& form, char direction, double joint, double along, JointSide side)
{
    // The position along the line stays on its kAfter side for both calls, so where it falls on a
    // joint of the other direction, the two results still differ only in the side across this
    // line.
    if (direction == 'u')
        return form.At(joint, along, side, JointSide::kAfter);
    SurfacePartials p = form.At(along, joint, JointSide::kAfter, side);
    std::swap(p.Su, p.Sv);
    std::swap(p.Suu, p.Svv);
    return p;
}

// The normal curvature along the cross direction: S_uu . n / |S_u|^2.
double CrossCurvature(const SurfacePartials& p, const Point3& normal)
{
    // Doubling the parameter speed doubles S_u and quadruples S_uu . n, so the quotient does not
    // depend on the parametrization. S_u must not be zero; Measure skips degenerate points first.
    return Dot(p.Suu, normal) / Dot(p.Su, p.Su);
}

JointContinuity Measure(const PartialsForm& form, char direction, int index, double joint,
    int alongCount, double extent, const ContinuityTolerances& tolerances)
{
    JointContinuity j;
    j.direction = direction;
    j.index = index;
    j.parameter = joint;
    double derivativeSize = 0;
    double secondSize = 0;
    double curvatureSize = 0;
    for (int k = 0; k < alongCount; ++k) {
        const double along = GridParameter(k, alongCount);
        const SurfacePartials before = Across(form, direction, joint, along, JointSide::kBefore);
        const SurfacePartials after = Across(form, direction, joint, along, JointSide::kAfter);
        j.positionJump = std::fmax(j.positionJump, Length(before.S - after.S));
        j.derivativeJump = std::fmax(j.derivativeJump, Length(before.Su - after.Su));
        j.secondDerivativeJump = std::fmax(j.secondDerivativeJump, Length(before.Suu - after.Suu));
        derivativeSize = std::fmax(derivativeSize, std::fmax(Length(before.Su), Length(after.Su)));
        secondSize = std::fmax(secondSize, std::fmax(Length(before.Suu), Length(after.Suu)));
        const Curvatures cb = CurvaturesOf(before);
        const Curvatures ca = CurvaturesOf(after);
        // The jumps and sizes above already include this point; the angle and curvature below need
        // a normal on both sides.
        if (cb.degenerate || ca.degenerate) {
            ++j.degeneratePoints;
            continue;
        }
        // atan2 keeps tiny angles that the cosine alone loses: at 1e-6 degrees (1.7e-8 radians)
        // the cosine differs from 1 by about 1.5e-16, close to the spacing of doubles there.
        const double cosine = std::clamp(Dot(cb.normal, ca.normal), -1.0, 1.0);
        const double sine = Length(Cross(cb.normal, ca.normal));
        j.angleDegrees
            = std::fmax(j.angleDegrees, std::atan2(sine, cosine) * (180 / std::numbers::pi));
        // Both curvatures along the same normal, so that a flipped side shows.
        const double kb = CrossCurvature(before, cb.normal);
        const double ka = CrossCurvature(after, cb.normal);
        j.curvatureJump = std::fmax(j.curvatureJump, std::fabs(kb - ka));
        curvatureSize = std::fmax(curvatureSize, std::fmax(std::fabs(kb), std::fabs(ka)));
    }
    j.crossTangent = derivativeSize;
    // With no usable normal on the line, the angle and curvature jumps are still 0 and would pass,
    // so G1 is refused.
    const bool normals = j.degeneratePoints < alongCount;
    j.c0 = j.positionJump <= tolerances.position * extent;
    j.g1 = j.c0 && normals && j.angleDegrees <= tolerances.angleDegrees;
    // The extent term leaves room for rounding where the derivatives vanish and the relative part
    // is 0.
    j.c1 = j.c0 && j.derivativeJump <= tolerances.derivative * derivativeSize + 1e-15 * extent;
    // Curvature is an inverse length, so 1 / extent keeps the bound above zero on flat pieces:
    // extent 10 with tolerance 1e-7 allows 1e-8.
    j.g2 = j.g1 && j.curvatureJump <= tolerances.curvature * (curvatureSize + 1 / extent);
    j.c2 = j.c1 && j.g2
        && j.secondDerivativeJump <= tolerances.derivative * secondSize + 1e-15 * extent;
    // Strongest first. G2 does not imply C1, so a result of kG2 leaves c1 to be read from its own
    // flag. A line without normals reaches kC1 at most, since c2 requires g2.
    j.reached = j.c2 ? Continuity::kC2
        : j.g2       ? Continuity::kG2
        : j.c1       ? Continuity::kC1
        : j.g1       ? Continuity::kG1
        : j.c0       ? Continuity::kC0
                     : Continuity::kNone;
    return j;
}

} // namespace

std::string_view ContinuityName(Continuity continuity)
{
    switch (continuity) {
    case Continuity::kC0:
        return "C0";
    case Continuity::kG1:
        return "G1";
    case Continuity::kC1:
        return "C1";
    case Continuity::kG2:
        return "G2";
    case Continuity::kC2:
        return "C2";
    case Continuity::kNone:
        break;
    }
    return "none";
}

ContinuityReport ReportContinuity(
    const SurfaceEngine& engine, const ContinuityTolerances& tolerances)
{
    ContinuityReport report;
    // Set before the early return, so a report without joints still carries its kind and
    // tolerances.
    report.kind = engine.SurfKind;
    report.tolerances = tolerances;
    const std::unique_ptr<PartialsForm> form = MakePartialsForm(engine, engine.SurfKind);
    if (!form)
        return report;
    const double extent = NetExtent(engine);
    // Along a line: the sample parameters of the other direction, at least
    // one per net span.
    const int alongV = std::max(engine.SampCols, engine.NetCols);
    const int alongU = std::max(engine.SampRows, engine.NetRows);
    // Indices are 1-based: JointsU[0] is reported as 1.
    for (std::size_t k = 0; k < form->JointsU.size(); ++k)
        report.joints.push_back(Measure(
            *form, 'u', static_cast<int>(k) + 1, form->JointsU[k], alongV, extent, tolerances));
    for (std::size_t k = 0; k < form->JointsV.size(); ++k)
        report.joints.push_back(Measure(
            *form, 'v', static_cast<int>(k) + 1, form->JointsV[k], alongU, extent, tolerances));
    return report;
}

} // namespace surfaces

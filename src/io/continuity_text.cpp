/*
 * Turns a finished continuity report into text, either as an aligned table for people or as one
 * JSON object for programs. Both forms take the surface's settings from the engine and the
 * tolerances and joints from the report, so the report must have been made from that engine in its
 * present state; nothing here checks this. Numbers are rounded in the table and written in full in
 * the JSON.
 */
#include "io/continuity_text.h"

#include "io/number_text.h"
#include "surfaces/surface_kinds.h"

#include <charconv>
#include <cstdio>

namespace surfaces {

namespace {

// The shortest text that reads back to the same double, or digits
// significant digits for the table.
std::string Number(double value, int digits = 0)
{
    // Zero digits, the default, selects the shortest exact text; the JSON form relies on that
    // default, while the table passes 3 or 4.
    return digits > 0 ? NumberWithDigits(value, digits) : ShortestNumber(value);
}

// Keeps the value a float. Through Number it would be widened to double first, and a tension of
// 0.1 would come out as 0.10000000149011612.
std::string Shortest(float value)
{
    return ShortestNumber(value);
}

// "cardinal (tension 0.5)", "beta (beta1 1, beta2 0)", "bezier".
std::string KindWithParameters(const SurfaceEngine& engine)
{
    std::string text(SurfaceKindName(engine.SurfKind));
    // A kind without traits is named alone, with no parameters.
    if (const SurfaceKindTraits* traits = KindTraits(engine.SurfKind)) {
        if (traits->usesTension)
            text += " (tension " + Shortest(engine.TensionA) + ")";
        if (traits->usesBetas)
            text += " (beta1 " + Shortest(engine.Beta1) + ", beta2 " + Shortest(engine.Beta2) + ")";
    }
    return text;
}

std::string Padded(std::string text, std::size_t width)
{
    // A text as long as the column or longer is kept whole, never cut, so it touches the next
    // column.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

const char* Bool(bool value)
{
    return value ? "true" : "false";
}

} // namespace

std::string FormatContinuityTable(const SurfaceEngine& engine, const ContinuityReport& report)
{
    const ContinuityTolerances& t = report.tolerances;
    std::string text = "surface: " + KindWithParameters(engine) + ", seed "
        + std::to_string(engine.Seed) + ", density " + std::to_string(engine.Density) + "\n";
    text += "tolerances: position " + Number(t.position, 3) + " of the net's extent, angle "
        + Number(t.angleDegrees, 3) + " degrees, derivatives " + Number(t.derivative, 3)
        + " of the largest, curvature " + Number(t.curvature, 3)
        + " of (the largest + 1 / extent)\n";
    // An empty report is a valid result, so the heading and the tolerances stand above this
    // sentence.
    if (report.joints.empty()) {
        text += "no interior joint lines: the surface is one polynomial piece\n";
        return text;
    }
    // Four significant digits with sign and exponent, as in -1.234e-16, take 10 characters, so 13
    // leaves a gap between columns.
    const std::size_t w = 13;
    text += Padded("line", 7) + Padded("parameter", w) + Padded("position", w)
        + Padded("angle (deg)", w) + Padded("derivative", w) + Padded("curvature", w)
        + Padded("second", w) + "continuity\n";
    for (const JointContinuity& j : report.joints) {
        text += Padded(std::string(1, j.direction) + " " + std::to_string(j.index), 7);
        // The order of these values must match the heading built above, since only position ties a
        // number to its name.
        for (double value : { j.parameter, j.positionJump, j.angleDegrees, j.derivativeJump,
                 j.curvatureJump, j.secondDerivativeJump })
            text += Padded(Number(value, 4), w);
        text += ContinuityName(j.reached);
        if (j.degeneratePoints > 0)
            text += " (no normal at " + std::to_string(j.degeneratePoints) + " points)";
        text += '\n';
    }
    text += "columns: the largest jump along the line of the position, of the normal's angle, "
            "of the first and the second derivative across the line, and of the normal "
            "curvature across it\n";
    return text;
}

// Unlike the table, writes all three parameters whatever the kind uses, and adds the cross tangent
// and the separate continuity flags of each joint. Names go between the quotes unescaped, so they
// must not contain a quote or a backslash.
std::string FormatContinuityJson(const SurfaceEngine& engine, const ContinuityReport& report)
{
    const ContinuityTolerances& t = report.tolerances;
    std::string text = "{\n  \"surface\": \"" + std::string(SurfaceKindName(engine.SurfKind))
        + "\",\n  \"seed\": " + std::to_string(engine.Seed)
        + ",\n  \"density\": " + std::to_string(engine.Density) + ",\n  \"parameters\": {"
        + "\"tension\": " + Shortest(engine.TensionA) + ", \"beta1\": " + Shortest(engine.Beta1)
        + ", \"beta2\": " + Shortest(engine.Beta2) + "},\n  \"tolerances\": {\"position\": "
        + Number(t.position) + ", \"angle_degrees\": " + Number(t.angleDegrees)
        + ", \"derivative\": " + Number(t.derivative) + ", \"curvature\": " + Number(t.curvature)
        + "},\n  \"joints\": [";
    bool first = true;
    for (const JointContinuity& j : report.joints) {
        // The separator goes before each joint, not after it, because JSON allows no comma after
        // the last element.
        text += first ? "\n" : ",\n";
        first = false;
        text += "    {\"direction\": \"" + std::string(1, j.direction) + "\", \"index\": "
            + std::to_string(j.index) + ", \"parameter\": " + Number(j.parameter)
            + ", \"position_jump\": " + Number(j.positionJump) + ", \"angle_degrees\": "
            + Number(j.angleDegrees) + ", \"derivative_jump\": " + Number(j.derivativeJump)
            + ", \"curvature_jump\": " + Number(j.curvatureJump) + ", \"second_derivative_jump\": "
            + Number(j.secondDerivativeJump) + ", \"cross_tangent\": " + Number(j.crossTangent)
            + ", \"degenerate_points\": " + std::to_string(j.degeneratePoints)
            + ", \"c0\": " + Bool(j.c0) + ", \"g1\": " + Bool(j.g1) + ", \"c1\": " + Bool(j.c1)
            + ", \"g2\": " + Bool(j.g2) + ", \"c2\": " + Bool(j.c2) + ", \"continuity\": \""
            + std::string(ContinuityName(j.reached)) + "\"}";
    }
    // If first is still true there were no joints, and the array closes on the same line as [].
    text += first ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

} // namespace surfaces

/*
 * Builds the option table of the render command and the readers for its words. A reader turns one
 * word into a value or nullopt, a field function picks where the value goes, and MakeOptionRow
 * joins the two into the row's store function. Readers see a single word, so a condition that
 * depends on another option, such as the probe's limit on the triangular patch, is left to the
 * command that runs later.
 */
#include "cli/render_options.h"

#include "io/number_text.h"
#include "render/drawing_models.h"
#include "support/named_rows.h"
#include "surfaces/surface_kinds.h"

#include <utility>

namespace surfaces {

namespace {

// true for flat.
std::optional<bool> ReadShading(const std::string& text)
{
    // The field stored is FlatShading, so "flat" takes the place of yes and "smooth" that of no.
    return ReadEither(text, "flat", "smooth");
}

std::optional<double> ReadDegrees(const std::string& text)
{
    // No range is imposed: 370 and -10 are both taken as they stand.
    return ReadFiniteNumber(text);
}

// A positive finite number.
std::optional<double> ReadRange(const std::string& text)
{
    const std::optional<double> value = ReadFiniteNumber(text);
    // Zero is refused along with negative numbers, because the colours run from -R to R and R = 0
    // would leave no span between blue and red.
    if (value && *value > 0)
        return value;
    return std::nullopt;
}

// "WxH", both sides in 1..kMaxPictureSide.
std::optional<std::pair<int, int>> ReadSize(const std::string& text)
{
    // The split is at the first lower-case x: in "800x600" cross is 3, which leaves "800" before
    // it and "600" after it. A word with a capital X has no split and is refused.
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos)
        return std::nullopt;
    const std::optional<long long> width = ReadInteger(std::string_view(text).substr(0, cross));
    const std::optional<long long> height = ReadInteger(std::string_view(text).substr(cross + 1));
    // The bounds are tested on the long long, before the casts to int below, so a number too large
    // for an int is refused and not cut to some other size. A side that is not an integer arrives
    // as nullopt and fails the first test.
    const auto fits = [](const std::optional<long long>& side) {
        return side && *side >= 1 && *side <= kMaxPictureSide;
    };
    if (!fits(width) || !fits(height))
        return std::nullopt;
    return std::pair<int, int>(static_cast<int>(*width), static_cast<int>(*height));
}

// The size of a frame as a pair, so that both sides are stored together.
struct FrameSize {
    // Refers to the frame inside the options being filled, so a FrameSize must not outlive them;
    // it serves as the target of one assignment.
    FrameRequest& frame;

    // MakeOptionRow ends in field(options) = *value, and for --size the left side is a temporary
    // FrameSize. This operator makes that assignment reach the frame: the pair (800, 600) sets
    // Width to 800 and Height to 600. Without it the row would need two fields for one word.
    FrameSize& operator=(const std::pair<int, int>& size)
    {
        frame.Width = size.first;
        frame.Height = size.second;
        return *this;
    }
};

// "U,V": two finite numbers in [0, 1].
std::optional<std::array<double, 2>> ReadProbe(const std::string& text)
{
    // "0.25,0.5" splits at index 4 into "0.25" and "0.5"; a lone number has no comma and is
    // refused.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto u = ReadFiniteNumber(std::string_view(text).substr(0, comma));
    const auto v = ReadFiniteNumber(std::string_view(text).substr(comma + 1));
    // Both ends belong to the range, so 0,0 and 1,1 pass. The test for t comes first because a
    // part that is not a number has no value to compare.
    const auto inside = [](const std::optional<double>& t) { return t && *t >= 0 && *t <= 1; };
    if (!inside(u) || !inside(v))
        return std::nullopt;
    return std::array<double, 2> { *u, *v };
}

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

std::string Degrees(double degrees)
{
    // NumberText takes a float, so the angle is narrowed for the help text only; the stored angle
    // stays a double.
    return NumberText(static_cast<float>(degrees));
}

} // namespace

OptionTable<RenderOptions> RenderOptionTable()
{
    using O = RenderOptions;
    // A default-made request is also what RenderOptions starts with, so the defaults quoted in the
    // help follow the real ones when those change.
    const FrameRequest initial;
    const DisplayOptions& shown = initial.Options;
    // The help and the message for a bad size both quote this text, and ReadSize tests the same
    // constant, so changing kMaxPictureSide changes all three together.
    const std::string side = std::to_string(kMaxPictureSide);
    const std::string degrees = "a finite number of degrees";
    const std::string onOrOff = "on or off";
    // The surface rows have to stay in front: SurfaceOptionsProblem and SurfaceKindGiven look up
    // --net, --surface and --seed by fixed row numbers. Widen lets their store functions, written
    // for SurfaceOptions, work on the base part of a RenderOptions.
    OptionTable<O> rows = Widen<O>(SurfaceOptionTable());
    // The field functions return auto&, a reference to the member, so that the assignment in
    // MakeOptionRow changes the options; a plain auto would change a copy and lose the value.
    // --size is the exception and returns a FrameSize, which holds the reference itself. --six-up
    // is a flag, so its word is the "on" that AddCommand stores, and ReadSwitch turns that into
    // true.
    const std::vector<OptionRow<O>> frameRows = {
        MakeOptionRow<O>(
            { "--model", Joined(NamesOf(kDrawingModels), "|"),
                "How the surface is drawn (default " + std::string(ModelTraits(shown.Model).name)
                    + ")" },
            OneOf(NamesOf(kDrawingModels)), SurfaceModelFromName,
            [](O & o) -> auto& { return o.frame.Options.Model; }),
        MakeOptionRow<O>(
            { "--shading", "flat|smooth",
                std::string("Shading of the solid model (default ")
                    + (shown.FlatShading ? "flat" : "smooth") + ")" },
            "flat or smooth", ReadShading,
            [](O & o) -> auto& { return o.frame.Options.FlatShading; }),
        MakeOptionRow<O>(
            { "--vertices", "on|off",
                std::string("Show the control points (default ") + OnOff(shown.ShowVertices)
                    + ")" },
            onOrOff, ReadSwitch, [](O & o) -> auto& { return o.frame.Options.ShowVertices; }),
        MakeOptionRow<O>(
            { "--polygon", "on|off",
                std::string("Show the control polygon (default ") + OnOff(shown.ShowPolygon)
                    + ")" },
            onOrOff, ReadSwitch, [](O & o) -> auto& { return o.frame.Options.ShowPolygon; }),
        MakeOptionRow<O>(
            { "--rotate-x", "DEG",
                "Turn about the screen's horizontal axis, as a vertical drag "
                "(default "
                    + Degrees(initial.RotateX) + ")" },
            degrees, ReadDegrees, [](O & o) -> auto& { return o.frame.RotateX; }),
        MakeOptionRow<O>(
            { "--rotate-y", "DEG",
                "Turn about the screen's vertical axis, as a horizontal drag; "
                "applied first (default "
                    + Degrees(initial.RotateY) + ")" },
            degrees, ReadDegrees, [](O & o) -> auto& { return o.frame.RotateY; }),
        MakeOptionRow<O>(
            { "--range", "R",
                "Colour range of the curvature models: -R blue, 0 white, R red "
                "(default: the 95th percentile of |value|)" },
            "a positive finite number", ReadRange,
            [](O & o) -> auto& { return o.frame.Options.CurvatureRange; }),
        MakeOptionRow<O>(
            { "--joints", "on|off",
                std::string("Show the span joints over the model (default ")
                    + OnOff(shown.ShowJoints) + ")" },
            onOrOff, ReadSwitch, [](O & o) -> auto& { return o.frame.Options.ShowJoints; }),
        MakeOptionRow<O>(
            { "--headlight", "on|off",
                std::string("Light at the eye instead of the original light (default ")
                    + OnOff(shown.Headlight) + ")" },
            onOrOff, ReadSwitch, [](O & o) -> auto& { return o.frame.Options.Headlight; }),
        MakeOptionRow<O>({ "--size", "WxH",
                             "Picture size in pixels, up to " + side + " a side (default "
                                 + std::to_string(initial.Width) + "x"
                                 + std::to_string(initial.Height) + ", the viewer's view)" },
            "a size WxH from 1x1 to " + side + "x" + side, ReadSize,
            [](O& o) { return FrameSize { o.frame }; }),
        MakeOptionRow<O>(
            { "--probe", "U,V",
                "Show how the point at u, v (each 0 to 1; the triangular patch: u + v <= 1) is "
                "made: the construction levels, the point, its normal and tangent plane" },
            "two numbers U,V from 0 to 1", ReadProbe, [](O & o) -> auto& { return o.frame.Probe; }),
        MakeOptionRow<O>(
            { "--compare", "KIND",
                "Draw the surface of KIND over the same net as a cyan wire; the solid model "
                "colours the surface by its distance from it (blue near, red far, grey beyond "
                "its edge)" },
            "a surface kind (" + std::string(SurfaceKindNameList()) + ")", SurfaceKindFromName,
            [](O & o) -> auto& { return o.frame.Compare; }),
        MakeOptionRow<O>(
            { "--six-up", "",
                "Draw all six schemes of the net side by side, titled, each tile "
                "a third of the width and half the height less its title",
                false, true },
            "on", ReadSwitch, [](O & o) -> auto& { return o.sixUp; }),
        MakeOptionRow<O>(
            { "--output", "FILE", "The PNG file to write (atomically)", true }, "a file name",
            ReadFileName, [](O & o) -> auto& { return o.output; }),
    };
    rows.insert(rows.end(), frameRows.begin(), frameRows.end());
    return rows;
}

} // namespace surfaces

/*
 * Registers the render command and converts its words into a RenderOptions after the parse. The
 * surface options go through the shared functions; the others are read as one name out of a fixed
 * set, as degrees, or as a picture size. Values land directly in the frame request, except the
 * size, which is copied in once every word has proved good.
 */
#include "app/cli/render_words.h"

#include "app/cli/number_text.h"

#include <CLI/CLI.hpp>
#include <array>
#include <string_view>
#include <utility>

namespace {

// Compares the text with each name in turn, exactly and with case, and gives the value paired with
// the match or nullopt.
template <typename Value, std::size_t N>
std::optional<Value> ReadChoice(
    const std::string& text, const std::array<std::pair<std::string_view, Value>, N>& choices)
{
    for (const auto& [name, value] : choices)
        if (text == name)
            return value;
    return std::nullopt;
}

std::optional<int> ReadModel(const std::string& text)
{
    // The template arguments are spelled out because nested braces give the compiler nothing to
    // deduce them from. The count must equal the number of entries: a larger one would add a blank
    // entry with value 0 that an empty word matches.
    return ReadChoice<int, 3>(
        text, { { { "dotted", kDottedModel }, { "wire", kWireModel }, { "solid", kSolidModel } } });
}

// true for flat.
std::optional<bool> ReadShading(const std::string& text)
{
    return ReadChoice<bool, 2>(text, { { { "flat", true }, { "smooth", false } } });
}

std::optional<bool> ReadSwitch(const std::string& text)
{
    return ReadChoice<bool, 2>(text, { { { "on", true }, { "off", false } } });
}

std::optional<double> ReadDegrees(const std::string& text)
{
    // No range is applied, so 720 and -90 both pass as they are.
    return ReadFiniteNumber(text);
}

// "WxH", both sides in 1..kMaxPictureSide.
std::optional<std::pair<int, int>> ReadSize(const std::string& text)
{
    // Splits at the first small x: "800x600" has it at index 3 and yields "800" and "600".
    // "800X600" has none and is refused.
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos)
        return std::nullopt;
    const std::optional<long long> width = ReadInteger(std::string_view(text).substr(0, cross));
    // With the x as last character, cross + 1 equals the length, which substr allows; the height
    // text is then empty.
    const std::optional<long long> height = ReadInteger(std::string_view(text).substr(cross + 1));
    const auto fits = [](const std::optional<long long>& side) {
        // Checked while still long long, so the later casts to int cannot lose anything: 8192
        // passes, 0 and 8193 do not.
        return side && *side >= 1 && *side <= kMaxPictureSide;
    };
    if (!fits(width) || !fits(height))
        return std::nullopt;
    return std::pair<int, int>(static_cast<int>(*width), static_cast<int>(*height));
}

} // namespace

CLI::App* AddRenderCommand(CLI::App& app, RenderWords& words)
{
    CLI::App* command = app.add_subcommand("render",
        "Evaluate one surface over a random 6 x 6 control net and draw it as the viewer "
        "does, without a window, into a PNG picture.");
    AddSurfaceWords(*command, words.surface);
    AddWord(
        *command, words.model, "dotted|wire|solid", "How the surface is drawn (default dotted)");
    AddWord(*command, words.shading, "flat|smooth", "Shading of the solid model (default smooth)");
    AddWord(*command, words.vertices, "on|off", "Show the control points (default on)");
    AddWord(*command, words.polygon, "on|off", "Show the control polygon (default off)");
    AddWord(*command, words.rotateX, "DEG",
        "Turn about the screen's horizontal axis, as a vertical drag (default 0)");
    AddWord(*command, words.rotateY, "DEG",
        "Turn about the screen's vertical axis, as a horizontal drag; applied first (default 0)");
    AddWord(*command, words.size, "WxH",
        "Picture size in pixels, up to " + std::to_string(kMaxPictureSide)
            + " a side (default "
              "600x470, the viewer's view)");
    // Required because, unlike export, this command has no standard output to fall back on.
    AddRequiredWord(*command, words.output, "FILE", "The PNG file to write (atomically)");
    return command;
}

std::optional<std::string> ConvertRenderWords(const RenderWords& words, RenderOptions& options)
{
    if (auto message = ConvertSurfaceWords(words.surface, options))
        return message;
    FrameRequest& frame = options.frame;
    // ConvertGiven fills a single target, so both sides travel as a pair. It starts from the
    // frame's own size, so without --size the assignments at the end change nothing.
    std::pair<int, int> size { frame.Width, frame.Height };
    const std::string degrees = "a finite number of degrees";
    const std::string sizeText = "a size WxH from 1x1 to " + std::to_string(kMaxPictureSide) + "x"
        + std::to_string(kMaxPictureSide);
    std::string message;
    // The first failure ends the chain, so one message is left. Earlier fields of options may
    // already be changed by then, but the width and height are not.
    const bool converted = ConvertGiven(words.model, ReadModel, "dotted, wire or solid",
                               frame.Options.Model, message)
        && ConvertGiven(
            words.shading, ReadShading, "flat or smooth", frame.Options.FlatShading, message)
        && ConvertGiven(
            words.vertices, ReadSwitch, "on or off", frame.Options.ShowVertices, message)
        && ConvertGiven(words.polygon, ReadSwitch, "on or off", frame.Options.ShowPolygon, message)
        && ConvertGiven(words.rotateX, ReadDegrees, degrees, frame.RotateX, message)
        && ConvertGiven(words.rotateY, ReadDegrees, degrees, frame.RotateY, message)
        && ConvertGiven(words.size, ReadSize, sizeText, size, message)
        && ConvertGiven(words.output, ReadFileName, "a file name", options.output, message);
    if (!converted)
        return message;
    frame.Width = size.first;
    frame.Height = size.second;
    return std::nullopt;
}

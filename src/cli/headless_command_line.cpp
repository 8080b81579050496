/*
 * Sorts command lines between this process and the viewer program, and replaces the process when
 * the viewer has to take over. NeedsViewerProgram judges the raw words before any parsing;
 * RunHeadlessCommandLine parses, and its nullopt is a second way to the viewer, since an export's
 * format is known only after conversion. ExecViewerProgram passes argv on unchanged, because the
 * viewer parses the command line again from the start.
 */
#include "cli/headless_command_line.h"

#include "cli/command_set.h"
#include "cli/net_file_codec.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace surfaces {

bool NeedsViewerProgram(const std::vector<std::string>& args)
{
    // No arguments, or one net file: the window. A net file named
    // anywhere: the viewer program reads it.
    if (args.empty() || (args.size() == 1 && !IsCommandWord(args.front())) || NamesNetFile(args))
        return true;
    // The first word that is not an option decides alone: "--help render" gives true, "export
    // render" gives false. An empty word counts as such a word, and is tested first because
    // front() needs a character.
    for (const std::string& word : args)
        if (word.empty() || word.front() != '-')
            return word == "render";
    return false;
}

// Render is only named here, for the usage; its options are the viewer
// program's, which NeedsViewerProgram sends it to.
std::optional<int> RunHeadlessCommandLine(
    const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CommandSet commands;
    CommandWords renderWords;
    commands.AddRender({}, renderWords);
    if (const std::optional<int> status = commands.Parse(args, out, err))
        return *status;
    if (commands.RenderGiven())
        return commands.UsageError("render runs in " + std::string(kViewerProgramName), err);
    auto request = commands.HeadlessCommandRequest(err);
    if (const int* status = std::get_if<int>(&request))
        return *status;
    const HeadlessRequest& headless = std::get<HeadlessRequest>(request);
    if (const auto* exported = std::get_if<ExportOptions>(&headless);
        exported && ExportFormatRow(exported->format).family != ExportFamily::kText)
        return std::nullopt;
    return RunHeadlessRequest(headless, out, err, FormatTextFile);
}

std::string ViewerProgramPath()
{
    std::error_code error;
    // With an error_code the call reports a failed read instead of throwing, and the caller gets
    // the empty path.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty())
        return {};
    return (self.parent_path() / kViewerProgramName).string();
}

int ExecViewerProgram(char** argv, std::ostream& err)
{
    const std::string path = ViewerProgramPath();
    if (path.empty()) {
        err << "surfaces: cannot find " << kViewerProgramName
            << ": the program's own path (/proc/self/exe) cannot be read\n";
        return 1;
    }
    execv(path.c_str(), argv);
    // Copied at once, because the stream output that follows may change errno.
    const int failure = errno;
    err << "surfaces: cannot start " << path << ": " << std::strerror(failure) << '\n';
    return 1;
}

} // namespace surfaces

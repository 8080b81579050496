#include "app/platform_probe.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <X11/Xlib.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace surfaces {

namespace {

// What a Qt platform plugin declares itself as in its metadata.
constexpr const char* kPlatformPluginIid
    = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3";

constexpr const char* kDefaultOrigin = "Qt's default";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        if (end > 0)
            parts.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// The value of a Qt command-line option ("-name value" or "--name value"), or
// nullopt when it is not given.
std::optional<std::string> OptionValue(int argc, char** argv, std::string_view option)
{
    std::optional<std::string> value;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument == option)
            value = argv[++i];
    }
    return value;
}

// Qt's build-time default on Linux is xcb; in a Wayland session other than
// GNOME's, Qt tries wayland first.
std::string DefaultPlatforms()
{
    if (Environment("XDG_SESSION_TYPE") != "wayland")
        return "xcb";
    const std::string desktops
        = Lower(Environment("XDG_CURRENT_DESKTOP") + ":" + Environment("XDG_SESSION_DESKTOP"));
    return desktops.find("gnome") != std::string::npos ? "xcb" : "wayland;xcb";
}

void AddPluginKeys(const QJsonObject& metaData, std::vector<std::string>& keys)
{
    if (metaData.value("IID").toString() != QLatin1String(kPlatformPluginIid))
        return;
    for (const QJsonValue key : metaData.value("MetaData").toObject().value("Keys").toArray())
        keys.push_back(Lower(key.toString().toStdString()));
}

void AddFolderPluginKeys(const QString& folder, std::vector<std::string>& keys)
{
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
        const QString path = dir.filePath(file);
        if (QLibrary::isLibrary(path))
            AddPluginKeys(QPluginLoader(path).metaData(), keys);
    }
}

// The names of the platform plugins Qt can load, sorted: the static ones and
// those in the folders Qt looks in (its plugin folder, QT_PLUGIN_PATH and the
// program's folder, each with "platforms", and the extra folder given as it
// is). nullopt when that cannot tell: none found, or a qt.conf beside the
// program, which moves the plugin folder and which Qt reads only once its
// application object exists.
std::optional<std::vector<std::string>> AvailablePlatforms(const std::string& extraFolder)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path programFolder = program.parent_path();
    if (error || std::filesystem::exists(programFolder / "qt.conf", error)
        || std::filesystem::exists(programFolder / "qt6.conf", error))
        return std::nullopt;

    std::vector<std::string> keys;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        AddPluginKeys(plugin.metaData(), keys);
    QStringList folders { QLibraryInfo::path(QLibraryInfo::PluginsPath),
        QString::fromStdString(programFolder.string()) };
    folders += QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                   .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& folder : folders)
        AddFolderPluginKeys(folder + "/platforms", keys);
    if (!extraFolder.empty())
        AddFolderPluginKeys(QString::fromStdString(extraFolder), keys);
    if (keys.empty())
        return std::nullopt;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The display Qt's xcb platform opens: its -display argument, else DISPLAY;
// and where it comes from.
std::pair<std::string, std::string> XcbDisplay(int argc, char** argv)
{
    if (const auto given = OptionValue(argc, argv, "-display"))
        return { *given, "-display" };
    return { Environment("DISPLAY"), "DISPLAY" };
}

std::optional<std::string> XDisplayProblem(const std::string& name, const std::string& origin)
{
    if (name.empty())
        return origin + " is not set";
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return "cannot open the X display '" + name + "' (" + origin + ")";
    XCloseDisplay(display);
    return std::nullopt;
}

// Beside an X server, Qt's offscreen platform takes its OpenGL from GLX there
// (unless QT_QPA_OFFSCREEN_NO_GLX is set), and aborts when the server has no
// GLX. Without a display it simply has no OpenGL, which the window reports.
std::optional<std::string> OffscreenProblem()
{
    const std::string name = Environment("DISPLAY");
    if (!Environment("QT_QPA_OFFSCREEN_NO_GLX").empty() || name.empty())
        return std::nullopt;
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return std::nullopt;
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    const bool glx = XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError);
    XCloseDisplay(display);
    if (glx)
        return std::nullopt;
    return "the X display '" + name
        + "' (DISPLAY) has no GLX, from which Qt's offscreen platform takes its OpenGL; "
          "unset DISPLAY or set QT_QPA_OFFSCREEN_NO_GLX=1 to run without OpenGL";
}

} // namespace

PlatformRequest QtPlatformRequest(int argc, char** argv)
{
    PlatformRequest request { DefaultPlatforms(), kDefaultOrigin, {} };
    if (const std::string variable = Environment("QT_QPA_PLATFORM"); !variable.empty())
        request = { variable, "QT_QPA_PLATFORM", {} };
    if (const auto given = OptionValue(argc, argv, "-platform"))
        request = { *given, "-platform", {} };
    for (const std::string& entry : Split(request.text, ';')) {
        const std::vector<std::string> parts = Split(entry, ':');
        if (!parts.empty())
            request.names.push_back(Lower(parts.front()));
    }
    return request;
}

std::optional<std::string> ViewerPlatformProblem(int argc, char** argv)
{
    const PlatformRequest request = QtPlatformRequest(argc, argv);
    // How the platform was given, e.g. "QT_QPA_PLATFORM=nosuch" or "-platform nosuch".
    const std::string given = request.origin == kDefaultOrigin
        ? ""
        : request.origin + (request.origin.starts_with('-') ? " " : "=") + request.text + ": ";
    if (request.names.empty())
        return request.origin + " '" + request.text + "' names no Qt platform";

    const std::string extraFolder = OptionValue(argc, argv, "-platformpluginpath")
                                        .value_or(Environment("QT_QPA_PLATFORM_PLUGIN_PATH"));
    const std::optional<std::vector<std::string>> available = AvailablePlatforms(extraFolder);
    // Qt tries the entries in order and starts on the first plugin that loads.
    std::vector<std::string> reasons;
    bool noDisplay = false;
    for (const std::string& name : request.names) {
        if (available && !std::binary_search(available->begin(), available->end(), name)) {
            reasons.push_back("'" + name
                + "' is not a Qt platform here (available: " + Join(*available, ", ") + ")");
            continue;
        }
        if (name == "xcb") {
            const auto [display, origin] = XcbDisplay(argc, argv);
            if (auto reason = XDisplayProblem(display, origin)) {
                reasons.push_back(*reason);
                noDisplay = true;
                continue;
            }
            return std::nullopt;
        }
        if (name == "offscreen") {
            if (auto reason = OffscreenProblem())
                return given + *reason;
            return std::nullopt;
        }
        // Any other platform is left to Qt to start.
        return std::nullopt;
    }
    std::string text = given + Join(reasons, "; ");
    if (noDisplay)
        text += "; the viewer needs a display ('surfaces export' and 'surfaces render' work "
                "without one)";
    return text;
}

} // namespace surfaces

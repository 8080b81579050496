/*
 * Checks the platform, sets up the application and its window in a fixed order, and runs the event
 * loop until it ends. A platform problem returns 1; every other return is 0, even after an
 * exception was shown in a message box.
 */
#include "app/viewer_main.h"

#include "app/form1.h"
#include "app/platform_probe.h"
#include "app/qt_message_box.h"
#include "app/start_failure_guard.h"
#include "app/viewer_application.h"
#include "support/message_box.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <exception>
#include <optional>

namespace surfaces {

int RunViewer(int argc, char** argv, const char* netFile)
{
    // Qt aborts when its platform cannot start; say why instead.
    if (const std::optional<std::string> problem = ViewerPlatformProblem(argc, argv)) {
        std::fprintf(stderr, "surfaces: %s\n", problem->c_str());
        return 1;
    }
    // An optional, so that the guard can end as soon as the window is shown, before Start opens
    // the net.
    std::optional<StartFailureGuard> startGuard(std::in_place, QtPlatformRequest(argc, argv).text);
    SetViewerSurfaceFormat();
    QApplication application(argc, argv);
    SetViewerTitle();
    InstallQtMessageBoxes();
    try {
        TForm1 window;
        window.show();
        startGuard.reset();
        window.Start(netFile ? QFile::decodeName(netFile) : QString());
        application.exec();
    } catch (const std::exception& error) {
        ShowMessageBox(error.what(), kApplicationTitle, MessageIcon::Exclamation);
    }
    return 0;
}

} // namespace surfaces

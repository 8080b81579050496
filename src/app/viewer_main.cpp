#include "app/viewer_main.h"

#include "app/form1.h"
#include "app/qt_message_box.h"
#include "app/viewer_application.h"
#include "support/message_box.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Qt aborts when it cannot reach a display; tell the user instead. An
// explicitly chosen platform (offscreen, for example) is left to Qt.
bool DisplayAvailable()
{
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" }) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int RunViewer(int argc, char** argv)
{
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
            "surfaces: the viewer needs a display (set DISPLAY or "
            "WAYLAND_DISPLAY); 'surfaces export' works without one\n");
        return 1;
    }
    SetViewerSurfaceFormat();
    QApplication application(argc, argv);
    SetViewerTitle();
    InstallQtMessageBoxes();
    try {
        TForm1 window;
        window.show();
        application.exec();
    } catch (const std::exception& error) {
        ShowMessageBox(error.what(), kApplicationTitle, MessageIcon::Exclamation);
    }
    return 0;
}

#include "sanitizer_leak_check.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The tests need a QGuiApplication on the test display. Without any display
// they run on Qt's offscreen platform, where only the no-OpenGL cases apply.
// That platform borrows GLX from an X display when there is one, so it is told
// not to: in these tests "offscreen" always means "no OpenGL".
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    QGuiApplication app(argc, argv);
    surfaces::InitialiseGlDriverUntracked();
    const int status = RUN_ALL_TESTS();
    surfaces::CheckForLeaksNow();
    return status;
}

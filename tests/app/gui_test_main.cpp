#include "app/viewer_application.h"
#include "sanitizer_leak_check.h"

#include <QApplication>
#include <gtest/gtest.h>

// The GUI tests need the application object the viewer runs with.
int main(int argc, char** argv)
{
    surfaces::SetViewerSurfaceFormat();
    QApplication application(argc, argv);
    surfaces::SetViewerTitle();
    surfaces::InitialiseGlDriverUntracked();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    surfaces::CheckForLeaksNow();
    return status;
}

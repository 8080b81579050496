#include "app/viewer_application.h"

#include <QApplication>
#include <gtest/gtest.h>

// The GUI tests need the application object the viewer runs with.
int main(int argc, char** argv)
{
    SetViewerSurfaceFormat();
    QApplication application(argc, argv);
    SetViewerTitle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

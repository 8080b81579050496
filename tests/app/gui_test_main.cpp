#include "app/help_opener.h"
#include "app/viewer_application.h"
#include "app/viewer_settings.h"
#include "sanitizer_leak_check.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Every test starts with no kept settings, as at a first start.
class FreshSettings : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { surfaces::OpenViewerSettings()->clear(); }
};

} // namespace

// The GUI tests need the application object the viewer runs with. The
// window's kept settings go to a folder of the run's own, never to the
// user's, and Help starts no browser.
int main(int argc, char** argv)
{
    QTemporaryDir settingsFolder;
    if (!settingsFolder.isValid())
        return EXIT_FAILURE;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    surfaces::SetViewerSurfaceFormat();
    QApplication application(argc, argv);
    surfaces::SetViewerTitle();
    surfaces::InitialiseGlDriverUntracked();
    surfaces::SetUrlOpener([](const QUrl&) { return true; });
    ::testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
    const int status = RUN_ALL_TESTS();
    surfaces::CheckForLeaksNow();
    return status;
}

// The window on a display where no OpenGL context can be had. Qt's platform
// is chosen once per process, so the check runs in a child process of this
// test program on Qt's offscreen platform, which has no OpenGL.
#include "form_fixtures.h"

#include <QCoreApplication>
#include <QProcess>

namespace surfaces {

namespace {

constexpr const char* kChildVariable = "SURFACES_NO_GL_CHILD";

TEST(NoGlDisplayChild, ContextMessageAndAWindowThatKeepsWorking)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs only as the child of NoGlDisplay";

    MessageCapture messages;
    auto form = std::make_unique<TForm1>();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "ERROR");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].text.rfind("Can't ", 0), 0u) << messages.shown[0].text;
    EXPECT_EQ(form->View().ViewRC, nullptr);

    form->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    EXPECT_EQ(form->SurfKind, kBezier);
    EXPECT_FALSE(form->Recalc);
    QTest::mouseClick(form->RotBut, Qt::LeftButton);
    QTest::mousePress(form->PerspectiveWindow, Qt::LeftButton, Qt::NoModifier, { 10, 10 });
    QTest::mouseMove(form->PerspectiveWindow, { 30, 10 });
    QTest::mouseRelease(form->PerspectiveWindow, Qt::LeftButton, Qt::NoModifier, { 30, 10 });
    EXPECT_EQ(form->MouseX, 30);
    form->Exit1->trigger();
    form.reset();
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(NoGlDisplay, ShowsTheContextMessageAndKeepsRunning)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform borrows GLX from an X display when it has one.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert(kChildVariable, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=NoGlDisplayChild.*" });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace

} // namespace surfaces

// The monkey on the real window, with real OpenGL on the test display and on
// displays where no OpenGL context can be had. A failure names the seed and
// the event: replay it with MONKEY_SEED=... MONKEY_EVENTS=... and the filter
// of the failing test.
#include "form_fixtures.h"
#include "monkey.h"
#include "question_answers.h"

#include <QLocale>
#include <QProcess>
#include <algorithm>

namespace surfaces {

namespace {

// A few seconds in the normal build; the sanitized build is several times
// slower per event.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kEvents = 1000;
constexpr int kShortRunEvents = 500;
#else
constexpr int kEvents = 2000;
constexpr int kShortRunEvents = 1000;
#endif
constexpr std::uint32_t kDefaultSeed = 7;

std::uint32_t MonkeySeed()
{
    bool ok = false;
    const std::uint32_t seed = qEnvironmentVariable("MONKEY_SEED").toUInt(&ok);
    return ok ? seed : kDefaultSeed;
}

int MonkeyEvents(int fallback)
{
    bool ok = false;
    const int events = qEnvironmentVariable("MONKEY_EVENTS").toInt(&ok);
    return ok && events >= 0 ? events : fallback;
}

// Closes the window with File, Exit and runs its destroy handler: the
// context, the net and the sample grid are released.
void ExpectCleanExit(TForm1& form)
{
    // Work the monkey left unsaved is discarded.
    QuestionAnswers answers;
    answers.unsavedAnswer = UnsavedChoice::kDiscard;
    form.Exit1->trigger();
    EXPECT_FALSE(form.isVisible());
    form.FormDestroy();
    EXPECT_EQ(form.Net, nullptr);
    EXPECT_EQ(form.Samp, nullptr);
    EXPECT_EQ(form.View().ViewRC, nullptr);
    EXPECT_EQ(form.View().ViewDC, nullptr);
}

bool AnyContextMessage(const MessageCapture& messages)
{
    return std::any_of(messages.shown.begin(), messages.shown.end(), Monkey::IsContextMessage);
}

class MonkeyOnRealWindow : public ShownForm {
protected:
    void SetUp() override
    {
        ShownForm::SetUp();
        // Shortcuts (Enter, Home, the Alt mnemonics) need the active window.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

TEST_F(MonkeyOnRealWindow, EveryInvariantHoldsAfterEveryEvent)
{
    ASSERT_NE(form->View().ViewRC, nullptr) << "the test display has no OpenGL";
    Monkey monkey(*form, messages, MonkeySeed());

    EXPECT_EQ(monkey.Play(MonkeyEvents(kEvents)), "");

    EXPECT_FALSE(AnyContextMessage(messages));
    ExpectCleanExit(*form);
    EXPECT_FALSE(AnyContextMessage(messages));
}

// The boxes read numbers in the locale's notation; in German the comma is
// the decimal separator and the point groups thousands.
TEST_F(MonkeyOnRealWindow, EveryInvariantHoldsInALocaleWithADecimalComma)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Monkey monkey(*form, messages, MonkeySeed() + 1);

    EXPECT_EQ(monkey.Play(MonkeyEvents(kEvents / 2)), "");

    QLocale::setDefault(previous);
    EXPECT_FALSE(AnyContextMessage(messages));
}

// Faults the monkey found, each held down by its own case.
class MonkeyFindings : public ShownForm { };

// Seed 6, 300 events, then the Navigation tests: the monkey's last press had
// no release, and the next window took it for a drag in progress.
TEST_F(MonkeyFindings, ANewWindowStartsWithNoButtonDown)
{
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    QTest::mouseClick(form->RotBut, Qt::LeftButton);
    QTest::mousePress(form->PerspectiveWindow, Qt::LeftButton, Qt::NoModifier, { 100, 100 });
    form.reset();

    form = std::make_unique<TForm1>();
    ShowAndWait(*form);

    EXPECT_FALSE(ButtonDown);
}

// The child's half of MonkeyWithoutOpenGL: runs only in the child process,
// whose environment makes a GL context impossible.
constexpr const char* kChildVariable = "SURFACES_MONKEY_NO_GL_CHILD";

TEST(MonkeyWithoutOpenGLChild, CreationMessageThenAShortRunAndACleanExit)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs only as the child of MonkeyWithoutOpenGL";

    MessageCapture messages;
    auto form = std::make_unique<TForm1>();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "ERROR");
    EXPECT_EQ(messages.shown[0].text.rfind("Can't ", 0), 0u) << messages.shown[0].text;
    EXPECT_EQ(form->View().ViewRC, nullptr);
    form->show();
    form->activateWindow();
    QCoreApplication::processEvents();

    {
        Monkey monkey(*form, messages, MonkeySeed());
        EXPECT_EQ(monkey.Play(MonkeyEvents(kShortRunEvents)), "");
    }

    ExpectCleanExit(*form);
    form.reset();
    EXPECT_EQ(
        std::count_if(messages.shown.begin(), messages.shown.end(), Monkey::IsContextMessage), 1);
}

// Where no OpenGL context can be had, and how the child gets there.
struct NoGlDisplay {
    const char* name;
    // Variables to set; a null value removes the variable.
    std::vector<std::pair<const char*, const char*>> variables;
    // Run the child on an Xvfb of its own started without GLX.
    bool xvfbWithoutGlx = false;
};

void PrintTo(const NoGlDisplay& display, std::ostream* out)
{
    *out << display.name;
}

// An X server of the test's own, without the GLX extension; stopped with the
// object.
class XvfbWithoutGlx {
public:
    XvfbWithoutGlx()
    {
        // -displayfd 1: the server picks a free display and prints its number.
        server_.start(QStringLiteral("Xvfb"),
            { "-displayfd", "1", "-extension", "GLX", "-screen", "0", "1280x1024x24", "-nolisten",
                "tcp" });
        if (!server_.waitForStarted(10000))
            return;
        while (!server_.canReadLine() && server_.waitForReadyRead(10000)) { }
        const QString number = QString::fromLatin1(server_.readLine()).trimmed();
        if (!number.isEmpty())
            display_ = ":" + number;
    }
    ~XvfbWithoutGlx()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    // Empty when the server did not start.
    QString Display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

class MonkeyWithoutOpenGL : public ::testing::TestWithParam<NoGlDisplay> { };

TEST_P(MonkeyWithoutOpenGL, ShowsTheCreationMessageSurvivesAndExitsCleanly)
{
    const NoGlDisplay& display = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : display.variables) {
        if (value)
            environment.insert(name, value);
        else
            environment.remove(name);
    }
    std::unique_ptr<XvfbWithoutGlx> server;
    if (display.xvfbWithoutGlx) {
        server = std::make_unique<XvfbWithoutGlx>();
        ASSERT_FALSE(server->Display().isEmpty()) << "Xvfb did not start";
        environment.insert("DISPLAY", server->Display());
    }
    environment.insert(kChildVariable, "1");

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(), { "--gtest_filter=MonkeyWithoutOpenGLChild.*" });
    ASSERT_TRUE(child.waitForFinished(240000));
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(MonkeyDisplays, MonkeyWithoutOpenGL,
    ::testing::Values(
        // Qt's offscreen platform borrows GLX from an X display when it has one.
        NoGlDisplay { "Offscreen",
            { { "QT_QPA_PLATFORM", "offscreen" }, { "DISPLAY", nullptr },
                { "WAYLAND_DISPLAY", nullptr } } },
        NoGlDisplay { "OffscreenBesideAnXDisplay",
            { { "QT_QPA_PLATFORM", "offscreen" }, { "QT_QPA_OFFSCREEN_NO_GLX", "1" } } },
        NoGlDisplay { "XcbWithoutGlIntegration",
            { { "QT_QPA_PLATFORM", "xcb" }, { "QT_XCB_GL_INTEGRATION", "none" } } },
        // Without GLX Qt falls back to EGL on X11; without an EGL driver too,
        // no context is left.
        NoGlDisplay { "XvfbWithoutGlxOrEgl",
            { { "QT_QPA_PLATFORM", "xcb" }, { "__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent" } },
            true }),
    [](const ::testing::TestParamInfo<NoGlDisplay>& info) { return info.param.name; });

} // namespace

} // namespace surfaces

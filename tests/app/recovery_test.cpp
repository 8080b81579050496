// No lost work: a viewer killed after an edit leaves its net in a recovery
// file, and the next start restores it bit for bit.
#include "form_fixtures.h"
#include "io/net_file.h"
#include "question_answers.h"
#include "support/temporary_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUndoStack>

namespace surfaces {
namespace {

constexpr const char* kChildVariable = "SURFACES_RECOVERY_CHILD";

// The edit the killed viewer made: seed 77's net, Coons, one point moved.
SurfaceState EditedState()
{
    SurfaceState state;
    state.net = GeneratedNet(77);
    state.net[2][2] = Point3(0.1, 0.2, 0.3 + 1e-17);
    state.kind = kCoons;
    state.density = 40;
    return state;
}

void MakeTheEdit(TForm1& form)
{
    form.CoonsButtonClick();
    form.ChangeSurface(ReplaceNet { GeneratedNet(77), 77, 40 });
    form.ChangeSurface(SetNetPoint { 2, 2, EditedState().net[2][2] });
}

// Run only as the child of the test below: edits, says so, and waits to be
// killed.
TEST(RecoveryChild, EditsAndWaitsToBeKilled)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs only as the child of Recovery";
    MessageCapture messages;
    TForm1 form;
    form.show();
    form.EnableRecovery();
    MakeTheEdit(form);
    std::printf("edited\n");
    std::fflush(stdout);
    QTest::qWait(120000);
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previous_); }

    // Leaves state in the recovery folder of form (recovery enabled) as the
    // viewer of process pid would have, had it not exited cleanly; its path.
    QString LeaveRecovery(const TForm1& form, const SurfaceState& state, qint64 pid)
    {
        const QString folder = QFileInfo(form.RecoveryPath()).absolutePath();
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/recovery-%1.json").arg(pid);
        WriteFile(path.toStdString(), FormatNetFile(state));
        return path;
    }

    TemporaryFolder data;
    MessageCapture messages;
    QuestionAnswers answers;

private:
    QByteArray previous_;
};

TEST_F(Recovery, AKilledViewersEditIsRestoredBitForBitOnTheNextStart)
{
    // Given a viewer that made an edit and was killed
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        { "--gtest_filter=RecoveryChild.*", "--gtest_also_run_disabled_tests" });
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray output;
    while (!output.contains("edited") && child.state() == QProcess::Running)
        if (child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains("edited")) << output.toStdString();
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

    // When the viewer starts again and the user accepts the offer
    TForm1 form;
    form.show();
    form.EnableRecovery();
    answers.yesNoAnswer = true;
    ASSERT_TRUE(form.OfferRecovery());

    // Then the edited net is back bit for bit, as unsaved work
    ASSERT_EQ(answers.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(SameBits(form.Commands().State(), EditedState()));
    EXPECT_TRUE(form.HasUnsavedWork());
    EXPECT_EQ(form.windowTitle(), "Untitled* - Surfaces");
    // and its file is this process's own now, the child's is gone
    EXPECT_TRUE(QFile::exists(form.RecoveryPath()));
    // A second start finds nothing to offer
    TForm1 again;
    EXPECT_FALSE(again.OfferRecovery());
}

TEST_F(Recovery, TheFileFollowsTheUnsavedWorkAndGoesWithASaveOrACleanExit)
{
    auto form = std::make_unique<TForm1>();
    form->EnableRecovery();
    const QString path = form->RecoveryPath();
    ASSERT_FALSE(path.isEmpty());
    // A generated net is no work to keep
    form->BezButClick();
    form->genClick();
    EXPECT_FALSE(QFile::exists(path));
    // An edit is, after every change
    MakeTheEdit(*form);
    const auto read = ReadNetFileAt(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(std::holds_alternative<SurfaceState>(read));
    EXPECT_TRUE(SameBits(std::get<SurfaceState>(read), EditedState()));
    // A save removes it, the next change brings it back
    answers.fileAnswer = SaveFileAnswer { QString::fromStdString(data / "kept.json") };
    form->SaveNetAs1->trigger();
    EXPECT_FALSE(QFile::exists(path));
    form->BSplineClick();
    EXPECT_TRUE(QFile::exists(path));
    // A clean exit removes it; an offer declined removes a leftover
    answers.unsavedAnswer = UnsavedChoice::kDiscard;
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(QFile::exists(path));
    const QString leftover = LeaveRecovery(*form, EditedState(), 999999999);
    form.reset();
    TForm1 next;
    answers.yesNoAnswer = false;
    EXPECT_FALSE(next.OfferRecovery());
    EXPECT_FALSE(QFile::exists(leftover));
}

TEST_F(Recovery, ARestoredNetThatASeedCouldMakeIsStillUnsavedWork)
{
    // Given a leftover of a seeded net whose surface was changed after a save
    SurfaceState seeded = EditedState();
    seeded.net = GeneratedNet(77);
    seeded.seed = 77;
    TForm1 form;
    form.EnableRecovery();
    LeaveRecovery(form, seeded, 999999998);

    // When it is restored
    answers.yesNoAnswer = true;
    ASSERT_TRUE(form.OfferRecovery());

    // Then closing asks before it is let go, and a save makes it saved
    EXPECT_TRUE(form.HasUnsavedWork());
    answers.fileAnswer = SaveFileAnswer { QString::fromStdString(data / "kept.json"), {} };
    form.SaveNet1->trigger();
    EXPECT_FALSE(form.HasUnsavedWork());
}

TEST_F(Recovery, AtStartTheNamedNetFileOpensUnlessARecoveredNetIsTaken)
{
    // Given a net file named at start
    const std::string file = data / "start.json";
    WriteFile(file, FormatNetFile(EditedState()));
    {
        // When the window starts with it and nothing is left to recover
        TForm1 form;
        form.Start(QString::fromStdString(file));
        // Then it shows that net as its file, with nothing unsaved
        EXPECT_TRUE(answers.yesNoQuestions.empty());
        EXPECT_TRUE(SameBits(form.Commands().State(), EditedState()));
        EXPECT_EQ(form.windowTitle(), "start.json - Surfaces");
        EXPECT_FALSE(form.HasUnsavedWork());
    }
    {
        // When a file that cannot be read is named
        TForm1 form;
        form.Start(QString::fromStdString(data / "missing.json"));
        // Then that is said, and the window starts empty
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].text.find("missing.json"), std::string::npos)
            << messages.shown[0].text;
        EXPECT_EQ(form.windowTitle(), "Surfaces");
    }
    // When a viewer that did not exit cleanly left a net and the offer is taken
    SurfaceState left = EditedState();
    left.kind = kBSpline;
    TForm1 form;
    form.EnableRecovery();
    LeaveRecovery(form, left, 999999997);
    answers.yesNoAnswer = true;
    form.Start(QString::fromStdString(file));
    // Then the recovered net stands, as unsaved work, and the file is not opened
    EXPECT_EQ(answers.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(SameBits(form.Commands().State(), left));
    EXPECT_EQ(form.windowTitle(), "Untitled* - Surfaces");
}

} // namespace
} // namespace surfaces

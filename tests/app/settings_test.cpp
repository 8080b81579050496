#include "app/radio_group.h"
#include "app/tab_control.h"
#include "app/viewer_settings.h"
#include "form_fixtures.h"
#include "question_answers.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>

namespace surfaces {

namespace {

// The test program keeps the settings in a folder of its own (its main sets
// QSettings' user path) and clears them before every test.
class KeptSettings : public ::testing::Test {
protected:
    std::unique_ptr<TForm1> Start()
    {
        gl.Reset();
        auto form = std::make_unique<TForm1>(gl, windowSystem);
        ShowAndWait(*form);
        QApplication::processEvents();
        return form;
    }

    QString SettingsFile() const { return OpenViewerSettings()->fileName(); }

    // The shade models set, in order.
    std::vector<double> ShadeModels() const
    {
        std::vector<double> models;
        for (const GlCall& call : gl.Calls)
            if (call.name == "ShadeModel")
                models.push_back(call.args.at(0));
        return models;
    }

    MessageCapture messages;
    QuestionAnswers answers;
    RecordingGl gl;
    FakeWindowSystem windowSystem;
    QTemporaryDir pictures;
    QTemporaryDir exports;
};

TEST_F(KeptSettings, NeverTheUsersOwnFile)
{
    EXPECT_FALSE(SettingsFile().startsWith(QDir::homePath() + "/.config"))
        << SettingsFile().toStdString();
    EXPECT_TRUE(SettingsFile().endsWith("Surfaces/Surfaces.ini")) << SettingsFile().toStdString();
}

TEST_F(KeptSettings, TheNextStartShowsWhatTheLastOneLeft)
{
    // Given a window whose user changed everything that is kept
    {
        auto form = Start();
        QTest::mouseClick(form->BezBut, Qt::LeftButton);
        QTest::mouseClick(form->Tab->tabButton(2), Qt::LeftButton);
        form->Model->item(1)->click();
        form->Shader->item(0)->click();
        QTest::mouseClick(form->Tab->tabButton(0), Qt::LeftButton);
        QTest::mouseClick(form->vertex, Qt::LeftButton);
        QTest::mouseClick(form->poly, Qt::LeftButton);
        form->setGeometry(QRect(QPoint(30, 40), QSize(1000, 700)));
        QApplication::processEvents();
        answers.fileAnswer = SaveFileAnswer { pictures.filePath("view.png"), {} };
        form->SavePicture1->trigger();
        answers.fileAnswer = SaveFileAnswer { exports.filePath("surface.obj"), {} };
        form->ExportSurface1->trigger();
        ASSERT_TRUE(messages.shown.empty());
        form->close();
    }
    EXPECT_TRUE(QFileInfo(SettingsFile()).isFile());

    // When the viewer starts again
    auto form = Start();

    // Then it shows them as they were left
    EXPECT_EQ(form->Model->itemIndex(), 1);
    EXPECT_EQ(form->Shader->itemIndex(), 0);
    EXPECT_FALSE(form->vertex->isChecked());
    EXPECT_TRUE(form->poly->isChecked());
    EXPECT_EQ(form->geometry(), QRect(QPoint(30, 40), QSize(1000, 700)));
    EXPECT_EQ(form->Perspective->size(),
        QSize(1000 + 8 - 200, 700 - form->menuBar()->height() + 46 - 130));
    // flat shading is set in the new context, last, after the renderer's
    // warm-up frames
    ASSERT_FALSE(ShadeModels().empty());
    EXPECT_EQ(ShadeModels().back(), GL_FLAT);
    // and each file dialog proposes its own last folder
    form->BezButClick();
    answers.fileAnswer.reset();
    answers.fileQuestions.clear();
    form->SavePicture1->trigger();
    form->ExportSurface1->trigger();
    ASSERT_EQ(answers.fileQuestions.size(), 2u);
    EXPECT_EQ(QFileInfo(answers.fileQuestions[0].proposedName).absolutePath(), pictures.path());
    EXPECT_EQ(QFileInfo(answers.fileQuestions[1].proposedName).absolutePath(), exports.path());
}

TEST_F(KeptSettings, ResetSettingsShowsTheDefaultsAtOnceAndForgetsTheFile)
{
    // Given a window started from kept settings
    {
        auto form = Start();
        QTest::mouseClick(form->Tab->tabButton(2), Qt::LeftButton);
        form->Model->item(2)->click();
        form->Shader->item(0)->click();
        QTest::mouseClick(form->Tab->tabButton(0), Qt::LeftButton);
        QTest::mouseClick(form->poly, Qt::LeftButton);
        form->resize(1100, 800);
        answers.fileAnswer = SaveFileAnswer { pictures.filePath("view.png"), {} };
        form->BezButClick();
        form->SavePicture1->trigger();
    }
    auto form = Start();
    ASSERT_EQ(form->Model->itemIndex(), 2);
    gl.Reset();

    // When the user resets the settings
    form->ResetSettings1->trigger();
    QApplication::processEvents();

    // Then the window shows the defaults of a first start (the window system
    // moves and sizes the window in its own time, later on a loaded machine)
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QPoint centred((screen.width() - 800) / 2, (screen.height() - 600) / 2);
    // (the checks below say what differs if it never settles)
    static_cast<void>(QTest::qWaitFor(
        [&] {
            return form->centralWidget()->size() == QSize(792, 554) && form->pos() == centred
                && !ShadeModels().empty();
        },
        5000));
    EXPECT_EQ(form->Model->itemIndex(), 0);
    EXPECT_EQ(form->Shader->itemIndex(), 1);
    EXPECT_EQ(ShadeModels(), (std::vector<double> { GL_SMOOTH }));
    EXPECT_TRUE(form->vertex->isChecked());
    EXPECT_FALSE(form->poly->isChecked());
    EXPECT_EQ(form->centralWidget()->size(), QSize(792, 554));
    EXPECT_EQ(form->pos(), centred);
    // and no folder is proposed any more
    EXPECT_TRUE(OpenViewerSettings()->allKeys().isEmpty());
    answers.fileAnswer.reset();
    answers.fileQuestions.clear();
    form->BezButClick();
    form->SavePicture1->trigger();
    ASSERT_EQ(answers.fileQuestions.size(), 1u);
    EXPECT_EQ(
        answers.fileQuestions[0].proposedName, QStringLiteral("bezier-seed%1.png").arg(form->Seed));
}

TEST_F(KeptSettings, ValuesTheWindowCannotShowGiveTheDefaults)
{
    // Given a hand-edited settings file
    {
        const auto settings = OpenViewerSettings();
        settings->setValue("display/model", "glass");
        settings->setValue("display/shading", "1");
        settings->setValue("display/vertices", "maybe");
        settings->setValue("display/polygon", 7);
        settings->setValue("window/geometry", QByteArray("not a geometry"));
        settings->setValue("folders/picture", "/no/such/folder");
    }

    // When the viewer starts
    auto form = Start();

    // Then it starts as at a first start, centred
    EXPECT_EQ(form->Model->itemIndex(), 0);
    EXPECT_EQ(form->Shader->itemIndex(), 1);
    EXPECT_TRUE(form->vertex->isChecked());
    EXPECT_FALSE(form->poly->isChecked());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(form->pos(), QPoint((screen.width() - 800) / 2, (screen.height() - 600) / 2));
    EXPECT_EQ(form->ProposedPath("picture", "a.png"), "a.png");
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace

} // namespace surfaces

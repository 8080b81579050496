// Net files in the window: save, open, the title, and the question before
// unsaved work would be lost.
#include "form_fixtures.h"
#include "io/net_file.h"
#include "question_answers.h"
#include "support/temporary_folder.h"

#include <QUndoStack>

namespace surfaces {
namespace {

class NetFiles : public RecordedForm {
protected:
    // Moves a point: the net becomes the user's work.
    void Edit()
    {
        const Point3 p = form->Net[3][1];
        form->ChangeSurface(SetNetPoint { 3, 1, Point3(p.x, p.y, p.z + 0.25) });
    }
    void SaveAs(const std::string& path)
    {
        answers.fileAnswer = SaveFileAnswer { QString::fromStdString(path), {} };
        form->SaveNetAs1->trigger();
    }

    TemporaryFolder folder;
    QuestionAnswers answers;
};

TEST_F(NetFiles, SavedAndOpenedAgainTheNetIsTheSameBitForBit)
{
    // Given an edited Cardinal surface saved under a name
    form->CardClick();
    form->ScrollA->setValue(37);
    Edit();
    const SurfaceState saved = form->Commands().State();
    SaveAs(folder / "mine.json");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_EQ(form->windowTitle(), "mine.json - Surfaces");
    EXPECT_FALSE(form->HasUnsavedWork());

    // When something else is drawn, then the file is opened again
    form->genClick();
    form->BezButClick();
    answers.unsavedAnswer = UnsavedChoice::kDiscard;
    answers.openAnswer = QString::fromStdString(folder / "mine.json");
    form->OpenNet1->trigger();

    // Then the state is the saved one, with the controls showing it, and a
    // fresh history
    EXPECT_TRUE(SameBits(form->Commands().State(), saved));
    EXPECT_EQ(form->ScrollA->value(), 37);
    EXPECT_TRUE(form->ScrollA->isEnabledTo(form->Func));
    EXPECT_FALSE(form->UndoStack->canUndo());
    EXPECT_EQ(form->windowTitle(), "mine.json - Surfaces");
    EXPECT_FALSE(form->Recalc);
}

TEST_F(NetFiles, TheTitleMarksUnsavedWorkAndSaveWritesTheSameFile)
{
    EXPECT_EQ(form->windowTitle(), "Surfaces");
    // A generated net is had again from its seed: no unsaved work
    form->genClick();
    EXPECT_FALSE(form->HasUnsavedWork());
    EXPECT_EQ(form->windowTitle(), "Surfaces");
    Edit();
    EXPECT_EQ(form->windowTitle(), "Untitled* - Surfaces");
    SaveAs(folder / "a.json");
    const int questions = static_cast<int>(answers.fileQuestions.size());
    form->CoonsButtonClick();
    EXPECT_EQ(form->windowTitle(), "a.json* - Surfaces");
    // Undoing back to the saved state is no unsaved work
    form->Undo1->trigger();
    EXPECT_EQ(form->windowTitle(), "a.json - Surfaces");
    form->Redo1->trigger();
    form->SaveNet1->trigger();
    EXPECT_EQ(static_cast<int>(answers.fileQuestions.size()), questions); // no new question
    EXPECT_EQ(form->windowTitle(), "a.json - Surfaces");
    const auto read = ReadNetFileAt(folder / "a.json");
    ASSERT_TRUE(std::holds_alternative<SurfaceState>(read));
    EXPECT_TRUE(SameBits(std::get<SurfaceState>(read), form->Commands().State()));
}

TEST_F(NetFiles, ABadFileIsReportedByItsFieldAndChangesNothing)
{
    form->BSplineClick();
    Edit();
    const SurfaceState before = form->Commands().State();
    const QString title = form->windowTitle();
    std::string text = FormatNetFile(before);
    text.replace(text.find("\"density\": 36"), 13, "\"density\": 360");
    WriteFile(folder / "bad.json", text);
    answers.unsavedAnswer = UnsavedChoice::kDiscard;
    for (const std::string name : { "bad.json", "missing.json" }) {
        messages.shown.clear();
        answers.openAnswer = QString::fromStdString(folder / name);
        form->OpenNet1->trigger();
        ASSERT_EQ(messages.shown.size(), 1u) << name;
        EXPECT_NE(messages.shown[0].text.find(name), std::string::npos) << messages.shown[0].text;
        if (name == std::string("bad.json")) {
            EXPECT_NE(messages.shown[0].text.find("\"density\": must be"), std::string::npos)
                << messages.shown[0].text;
        }
        EXPECT_TRUE(SameBits(form->Commands().State(), before)) << name;
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_TRUE(form->UndoStack->canUndo());
    }
}

TEST_F(NetFiles, UnsavedWorkIsAskedAboutBeforeItIsLost)
{
    WriteFile(folder / "other.json", FormatNetFile(SurfaceState { GeneratedNet(5) }));
    answers.openAnswer = QString::fromStdString(folder / "other.json");
    struct Case {
        const char* name;
        UnsavedChoice choice;
        std::optional<SaveFileAnswer> saveAnswer;
        bool opened;
        bool saved;
    };
    const Case cases[] = {
        { "cancel", UnsavedChoice::kCancel, std::nullopt, false, false },
        { "discard", UnsavedChoice::kDiscard, std::nullopt, true, false },
        { "save", UnsavedChoice::kSave,
            SaveFileAnswer { QString::fromStdString(folder / "s.json") }, true, true },
        { "save cancelled", UnsavedChoice::kSave, std::nullopt, false, false },
    };
    for (const Case& c : cases) {
        // Given a new window with an edited net
        form = std::make_unique<TForm1>(gl, windowSystem);
        ShowAndWait(*form);
        std::filesystem::remove(folder / "s.json");
        Edit();
        const SurfaceState work = form->Commands().State();
        answers.unsavedQuestions.clear();
        answers.unsavedAnswer = c.choice;
        answers.fileAnswer = c.saveAnswer;
        // When another net is opened
        form->OpenNet1->trigger();
        // Then the user was asked, and the answer decided
        EXPECT_EQ(answers.unsavedQuestions.size(), 1u) << c.name;
        EXPECT_EQ(SameBits(form->Commands().State().net, GeneratedNet(5)), c.opened) << c.name;
        EXPECT_EQ(std::filesystem::exists(folder / "s.json"), c.saved) << c.name;
        if (!c.opened) {
            EXPECT_TRUE(SameBits(form->Commands().State(), work)) << c.name;
        }
        // and closing asks too: a cancel keeps the window
        if (!c.opened) {
            answers.unsavedAnswer = UnsavedChoice::kCancel;
            EXPECT_FALSE(form->close()) << c.name;
            EXPECT_TRUE(form->isVisible()) << c.name;
        }
        // With nothing unsaved, closing asks nothing
        form->UndoStack->setClean();
        answers.unsavedQuestions.clear();
        EXPECT_TRUE(form->close()) << c.name;
        EXPECT_TRUE(answers.unsavedQuestions.empty()) << c.name;
    }
}

} // namespace
} // namespace surfaces

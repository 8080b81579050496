// Undo and redo in the window: every change of the surface is one step, and
// undoing gives back the net and the parameters bit for bit.
#include "app/tab_control.h"
#include "form_fixtures.h"
#include "question_answers.h"

#include <QUndoStack>
#include <functional>
#include <vector>

namespace surfaces {
namespace {

using Undo = RecordedForm;

// The stored grid is what the current state gives when evaluated afresh.
void ExpectFreshGrid(const TForm1& form)
{
    // The fresh engine receives nothing but the saved state, so a grid in the form that depends on
    // anything else shows up as a difference. Restore has to come before the evaluation that uses
    // it.
    const SurfaceState state = form.Commands().State();
    SurfaceEngine fresh;
    SurfaceCommands commands(fresh);
    commands.Restore(state);
    fresh.EvaluateSurface();
    // The sizes are checked first because the loops index the form's grid with the fresh engine's
    // sizes. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(form.SampRows, fresh.SampRows);
    ASSERT_EQ(form.SampCols, fresh.SampCols);
    ASSERT_FALSE(form.Recalc);
    for (int i = 0; i < fresh.SampRows; ++i)
        for (int j = 0; j < fresh.SampCols; ++j) {
            const Point3& a = form.Samp[i][j];
            const Point3& b = fresh.Samp[i][j];
            // Skips the samples outside the triangle, where i / (SampRows - 1) + j / (SampCols -
            // 1) exceeds 1. Multiplied out, the test stays in integers: with 36 by 36 samples,
            // (20, 15) lies on the edge and is compared, (20, 16) is skipped.
            if (form.SurfKind == kTriangularBezier
                && i * (fresh.SampCols - 1) + j * (fresh.SampRows - 1)
                    > (fresh.SampRows - 1) * (fresh.SampCols - 1))
                continue;
            // No tolerance: the same state has to give the same coordinates. With == a 0 equals a
            // -0, and a NaN would fail.
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i << "," << j;
        }
}

// The user's ways of changing the surface.
using Step = std::function<void(TForm1&)>;

// Takes a pointer to a member, so that a step can name its button before it has a form, and sends
// a real click instead of calling the handler.
void Choose(TForm1& form, QPushButton* TForm1::*button)
{
    QTest::mouseClick(form.*button, Qt::LeftButton);
}

TEST_F(Undo, UndoingEverySequenceGivesBackTheFirstStateBitForBit)
{
    QuestionAnswers answers;
    answers.textAnswer = QStringLiteral("4242");
    const Step bezier = [](TForm1& f) { Choose(f, &TForm1::BezBut); };
    const Step coons = [](TForm1& f) { Choose(f, &TForm1::CoonsButton); };
    const Step cardinal = [](TForm1& f) { Choose(f, &TForm1::Card); };
    const Step beta = [](TForm1& f) { Choose(f, &TForm1::Button2); };
    const Step generate = [](TForm1& f) { Choose(f, &TForm1::gen); };
    const Step fromSeed = [](TForm1& f) { f.GenerateFromSeed1->trigger(); };
    // Switches between 80 and 20 because setValue() with the current value emits no signal. From
    // the initial 50, the two tension steps of one case give 80 and then 20.
    const Step tension = [](TForm1& f) { f.ScrollA->setValue(f.ScrollA->value() == 80 ? 20 : 80); };
    // Each parameter step changes its value, whatever the state it starts from.
    const Step beta1 = [](TForm1& f) {
        f.Edit2->setText(f.Edit2->text() == "3" ? QStringLiteral("0.5") : QStringLiteral("3"));
    };
    const Step beta2 = [](TForm1& f) {
        f.Edit3->setText(f.Edit3->text() == "12" ? QStringLiteral("2") : QStringLiteral("12"));
    };
    const Step density = [](TForm1& f) {
        // The text alone leaves the surface state as it is; the call to ReEvalClick() makes the
        // change.
        f.Edit1->setText(f.Edit1->text() == "90" ? QStringLiteral("7") : QStringLiteral("90"));
        f.ReEvalClick();
    };
    const Step move = [](TForm1& f) {
        // Goes through ChangeSurface because a direct write to Net would leave no step on the undo
        // stack.
        const Point3 p = f.Net[2][4];
        f.ChangeSurface(SetNetPoint { 2, 4, Point3(p.x, p.y, p.z + 0.1) });
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { "kinds", { coons, cardinal, bezier } },
        { "generate and edit", { coons, move, generate, move, fromSeed, move } },
        { "parameters", { cardinal, tension, beta, beta1, beta2, density, tension } },
        { "everything",
            { coons, density, move, cardinal, tension, generate, beta, beta2, move, density,
                fromSeed, beta1 } },
    };
    for (const Case& c : cases) {
        // Given a window with a surface and a clean history
        form->BezButClick();
        form->UndoStack->clear();
        const SurfaceState first = form->Commands().State();
        // When the steps are made, each one undo step, then all are undone
        for (const Step& step : c.steps)
            step(*form);
        // Catches steps that were merged, split or not recorded; without it, the comparison with
        // the first state could pass with the wrong number of steps.
        ASSERT_EQ(form->UndoStack->count(), static_cast<int>(c.steps.size())) << c.name;
        const SurfaceState last = form->Commands().State();
        while (form->UndoStack->canUndo()) {
            // Resets the record before each undo, so the count below covers that undo alone: one
            // frame, neither none nor several.
            Forget();
            form->Undo1->trigger();
            EXPECT_EQ(Frames(), 1) << c.name;
        }
        // Then the first state is back, bit for bit, and evaluated afresh
        EXPECT_TRUE(SameBits(form->Commands().State(), first)) << c.name;
        ExpectFreshGrid(*form);
        // The density box is not part of the compared state, so it is checked separately.
        EXPECT_EQ(form->Edit1->text().toInt(), first.density) << c.name;
        // and redoing all gives back the last state
        while (form->UndoStack->canRedo())
            form->Redo1->trigger();
        // Redo must arrive at the state saved before the undoing began.
        EXPECT_TRUE(SameBits(form->Commands().State(), last)) << c.name;
        ExpectFreshGrid(*form);
    }
}

TEST_F(Undo, ANewChangeClearsRedoAndTheHistoryIsBounded)
{
    EXPECT_EQ(form->UndoStack->undoLimit(), TForm1::kUndoLimit);
    form->BezButClick();
    form->CoonsButtonClick();
    form->Undo1->trigger();
    ASSERT_TRUE(form->Redo1->isEnabled());
    // A new change after an undo discards the undone steps, here the Coons surface, so there is
    // nothing left to redo.
    form->CardClick();
    EXPECT_FALSE(form->Redo1->isEnabled());
    EXPECT_EQ(form->SurfKind, kCardinal);
}

TEST_F(Undo, TheKeysUndoAndRedo)
{
    form->activateWindow();
    // Key shortcuts work in the active window, so the test waits for activation before sending
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BezButClick();
    form->CoonsButtonClick();
    form->CardClick();
    // The history is Bezier, Coons, cardinal. Two undos lead back to Bezier, then Ctrl+Shift+Z and
    // Ctrl+Y redo one step each.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->SurfKind, kBezier);
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->SurfKind, kCoons);
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->SurfKind, kCardinal);
}

TEST_F(Undo, TypingANumberIsOneStepAndUndoShowsTheOldValueInTheBox)
{
    form->Button2Click();
    QTest::mouseClick(form->Tab->tabButton(1), Qt::LeftButton);
    // Counted after the surface and page are chosen, so that just the typing is measured.
    const int steps = form->UndoStack->count();
    form->Edit2->selectAll();
    // The first key replaces the selected text, so the box passes through "2", "2." and "2.5".
    // These changes must end up as one step; otherwise a single undo would stop at an intermediate
    // text instead of "1".
    QTest::keyClicks(form->Edit2, "2.5");
    EXPECT_EQ(form->Beta1, 2.5f);
    EXPECT_EQ(form->UndoStack->count(), steps + 1);
    form->Undo1->trigger();
    EXPECT_EQ(form->Beta1, kDefaultBeta1);
    EXPECT_EQ(form->Edit2->text(), "1");
}

TEST_F(Undo, ReEvaluateAppliesTheDensityToTheSameNet)
{
    form->CoonsButtonClick();
    const SurfaceState before = form->Commands().State();
    form->Edit1->setText(QStringLiteral("60"));
    // The box alone changes nothing yet
    EXPECT_TRUE(SameBits(form->Commands().State(), before));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Return is meant for the density box, so it gets the focus first, and Forget() follows so
    // that frames drawn earlier are not counted.
    form->Edit1->setFocus();
    Forget();
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    const SurfaceState after = form->Commands().State();
    EXPECT_EQ(after.density, 60);
    // A new density must sample the same net again, not generate another, so the net and the seed
    // stay as they were.
    EXPECT_TRUE(SameBits(after.net, before.net));
    EXPECT_EQ(after.seed, before.seed);
    EXPECT_EQ(form->SurfKind, kCoons);
    EXPECT_EQ(Frames(), 1);
    ExpectFreshGrid(*form);
    // The button does the same, and undo goes back to the old grid
    form->Edit1->setText(QStringLiteral("5"));
    QTest::mouseClick(form->ReEval, Qt::LeftButton);
    EXPECT_EQ(form->Commands().State().density, 5);
    // Two undos for two changes: from 5 back to 60, then to the density before the test's first
    // edit.
    form->Undo1->trigger();
    form->Undo1->trigger();
    EXPECT_EQ(form->Commands().State().density, before.density);
    EXPECT_EQ(form->Edit1->text(), QString::number(before.density));
    ExpectFreshGrid(*form);
}

} // namespace
} // namespace surfaces

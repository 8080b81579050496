// Undo and redo: every change of the surface is a step on the window's undo
// stack that holds the whole state before and after it (a net of 36 points
// and five parameters), so undoing gives back the state bit for bit.
#include "app/form1.h"
#include "app/text_numbers.h"
#include "app/value_in_use_mark.h"
#include "io/number_text.h"
#include "surfaces/parameter_rules.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUndoStack>
#include <bit>
#include <utility>

namespace surfaces {

namespace {

// One step: the state before and after. A step that is recorded after it was
// made (a finished drag) skips the first redo, which QUndoStack runs on push.
class StateStep : public QUndoCommand {
public:
    StateStep(SurfaceCommands& commands, const QString& text, SurfaceState before,
        SurfaceState after, int mergeKey, bool alreadyMade)
        : QUndoCommand(text)
        , commands_(commands)
        , before_(std::move(before))
        , after_(std::move(after))
        , mergeKey_(mergeKey)
        , skipRedo_(alreadyMade)
    {
    }

    void redo() override
    {
        if (std::exchange(skipRedo_, false))
            return;
        commands_.Restore(after_);
    }
    void undo() override { commands_.Restore(before_); }
    int id() const override { return mergeKey_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        after_ = static_cast<const StateStep*>(other)->after_;
        // Typed back to where it began: the step is dropped.
        setObsolete(SameBits(before_, after_));
        return true;
    }

private:
    SurfaceCommands& commands_;
    SurfaceState before_;
    SurfaceState after_;
    int mergeKey_;
    bool skipRedo_;
};

// What the Edit menu says the step undoes: "Undo Generate".
QString StepName(const SurfaceChange& change)
{
    static const char* const kNames[] = { "Move point", "Generate", "Surface kind", "Tension",
        "Beta 1", "Beta 2", "Grid density" };
    static_assert(std::size(kNames) == std::variant_size_v<SurfaceChange>);
    return QString::fromLatin1(kNames[change.index()]);
}

bool SameFloat(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Puts text into a box without running its command, and clears its mark.
void ShowInBox(QLineEdit* box, const QString& text)
{
    const QSignalBlocker blocker(box);
    box->setText(text);
    MarkValueInUse(box, std::nullopt);
}

} // namespace

void TForm1::CreateUndoControls()
{
    UndoStack = new QUndoStack(this);
    UndoStack->setObjectName(QStringLiteral("UndoStack"));
    UndoStack->setUndoLimit(kUndoLimit);

    ReEval = new QPushButton(QStringLiteral("&Re-evaluate"), Surface);
    ReEval->setObjectName(QStringLiteral("ReEval"));
    ReEval->setAccessibleName(QStringLiteral("Re-evaluate"));
    ReEval->setToolTip(QStringLiteral("Evaluate the surface of this net with the grid density"));
    ReEval->setGeometry(43, 296, 90, 23);
    connect(ReEval, &QPushButton::clicked, this, &TForm1::ReEvalClick);

    // Between the File and the Surfaces menus; Alt+E opens it.
    QMenuBar* bar = menuBar();
    auto* edit = new QMenu(QStringLiteral("&Edit"), bar);
    edit->setObjectName(QStringLiteral("EditMenu"));
    bar->insertMenu(bar->actions().value(1), edit);
    Undo1 = UndoStack->createUndoAction(edit, QStringLiteral("&Undo"));
    Undo1->setObjectName(QStringLiteral("Undo1"));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = UndoStack->createRedoAction(edit, QStringLiteral("&Redo"));
    Redo1->setObjectName(QStringLiteral("Redo1"));
    Redo1->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    edit->addAction(Undo1);
    edit->addAction(Redo1);
    edit->addSeparator();
    ReEvaluate1 = edit->addAction(QStringLiteral("Re-e&valuate"));
    ReEvaluate1->setObjectName(QStringLiteral("ReEvaluate1"));
    ReEvaluate1->setToolTip(
        QStringLiteral("Evaluate the surface of the current net again at the density in the box"));
    // The entries' texts name the step ("Undo Generate"); their tips say
    // what they do.
    Undo1->setToolTip(QStringLiteral("Take back the last change of the net or its surface"));
    Redo1->setToolTip(QStringLiteral("Make the change taken back again"));
    connect(ReEvaluate1, &QAction::triggered, this, &TForm1::ReEvalClick);
}

void TForm1::ChangeSurface(const SurfaceChange& change, int mergeKey)
{
    const SurfaceState before = Commands().State();
    SurfaceState after = Changed(before, change);
    if (SameBits(before, after)) {
        Recalc = true;
        DrawScene();
        return;
    }
    UndoStack->push(
        new StateStep(Commands(), StepName(change), before, std::move(after), mergeKey, false));
}

void TForm1::RecordStep(const SurfaceState& before)
{
    SurfaceState after = Commands().State();
    if (SameBits(before, after))
        return;
    UndoStack->push(new StateStep(
        Commands(), StepName(SetNetPoint {}), before, std::move(after), kNoMerge, true));
}

void TForm1::ReEvalClick()
{
    ChangeSurface(SetDensity { Density });
}

void TForm1::UndoClick()
{
    UndoStack->undo();
}

void TForm1::RedoClick()
{
    UndoStack->redo();
}

// Restore wrote the engine; the controls follow it here without running
// their commands. A box whose text already gives the value keeps its text
// (and the cursor in it, while the user types).
void TForm1::ShowSurfaceState()
{
    SetSurfKind(SurfKind);
    // Restore sets Density only with a new grid; otherwise it is still the
    // density the box gives.
    const std::optional<long long> density = TextToInteger(Edit1->text());
    if ((density ? DensityFromValue(*density) : kFallbackDensity) != Density)
        ShowInBox(Edit1, QString::number(Density));
    const std::optional<double> beta1 = TextToFiniteDouble(Edit2->text());
    const std::optional<float> beta1InBox = beta1 ? Beta1FromValue(*beta1) : std::nullopt;
    if (!beta1InBox || !SameFloat(*beta1InBox, Beta1))
        ShowInBox(Edit2, FloatToShortestText(Beta1));
    const std::optional<double> beta2 = TextToFiniteDouble(Edit3->text());
    const std::optional<float> beta2InBox = beta2 ? Beta2FromValue(*beta2) : std::nullopt;
    if (!beta2InBox || !SameFloat(*beta2InBox, Beta2))
        ShowInBox(Edit3, FloatToShortestText(Beta2));
    if (!SameFloat(static_cast<float>(ScrollA->value() * 0.01), TensionA)) {
        const QSignalBlocker blocker(ScrollA);
        ScrollA->setValue(qRound(TensionA * 100));
    }
    if (const QString tension = FloatToText(TensionA); Edit4->text() != tension)
        Edit4->setText(tension);
    ShowSeed();
    ShowPicked();
    DrawScene();
}

} // namespace surfaces

#pragma once

// A seeded monkey for the main window: random clicks, keys, texts, scroll bar
// moves, menu entries and drags on the view, each followed by a check of the
// window's invariants. The same seed always plays the same events, so a
// failure is replayed with MONKEY_SEED and MONKEY_EVENTS; MONKEY_TRACE=1 also
// prints every event as it is played, to find the one that crashes.
#include "app/form1.h"
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "app/view_window.h"
#include "app/window_questions.h"
#include "support/fake_window_system.h"
#include "surfaces/parameter_rules.h"
#include "surfaces/surface_engine.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace surfaces {

// The viewer's own generator would do, but the monkey must not share its
// state; this one is a 32-bit xorshift, the same on every platform.
class MonkeyRandom {
public:
    explicit MonkeyRandom(std::uint32_t seed)
        : state_(seed * 2654435761u + 1u)
    {
        if (state_ == 0) // the one state xorshift never leaves
            state_ = 1;
    }
    std::uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform enough in 0 .. count - 1 for a monkey.
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N])
    {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::uint32_t state_;
};

// The texts a user might put into a number box: numbers in and out of range,
// both decimal separators, signs, exponents, infinities and NaNs, blanks,
// non-ASCII digits and letters, very long texts, and random mixtures.
inline QString MonkeyText(MonkeyRandom& random)
{
    static const char* const kWords[] = { "", "0", "-0", "+0", "1", "5", "6", "36", "99", "100",
        "-1", "-2", "0.5", "1.5", "1,5", "-1.5", ".5", "5.", "1e3", "1E-3", "1e38", "3.4e38",
        "3.5e38", "1e39", "-1e39", "1e308", "1e309", "-1e309", "1e-38", "1e-45", "1e-46", "1e-300",
        "-1e-300", "1e-400", "inf", "-inf", "+inf", "INF", "Infinity", "-Infinity", "nan", "NaN",
        "-nan", "nan(1)", " 42 ", "\t3", "7\n", "1e", "e5", ".", ",", "-", "+", "--1", "+-1", "1-",
        "0x10", "1 000", "1,000.5", "1.000,5", "99999999999999999999", "-99999999999999999999",
        "00000000000000000036", "1e+", "2.5e+3", "0.0000001" };
    static const char16_t* const kWideWords[]
        = { u"\uff11\uff12", u"\u0663", u"\u00e9", u"\u03b2", u"\u65e5\u672c", u"\u2212\u0031",
              u"\u00a0\u0035", u"\U0001f600", u"1\u00b75", u"\u0661\u066b\u0665" };
    static const char16_t kCharacters[] = u"0123456789.,+-eE \tinfaINFNAx\u00e9\u03b2\u2212\u0663";

    switch (random.Below(6)) {
    case 0:
    case 1:
        return QString::fromLatin1(random.Pick(kWords));
    case 2:
        return QString::fromUtf16(random.Pick(kWideWords));
    case 3: { // a mixture of a few pieces
        QString text;
        for (int piece = random.Between(2, 3); piece > 0; --piece)
            text += random.Chance(80) ? QString::fromLatin1(random.Pick(kWords))
                                      : QString::fromUtf16(random.Pick(kWideWords));
        return text;
    }
    case 4: { // random characters
        QString text;
        const int length = random.Between(1, 12);
        for (int i = 0; i < length; ++i)
            text += QChar(kCharacters[random.Below(static_cast<int>(std::size(kCharacters)) - 1)]);
        return text;
    }
    default: { // very long: digits, maybe with a sign, a point and an exponent
        QString text = random.Chance(30) ? QStringLiteral("-") : QString();
        text += QString(random.Between(40, 4000), QChar(u'0' + random.Below(10)));
        if (random.Chance(50))
            text += QStringLiteral(".5");
        if (random.Chance(30))
            text += QStringLiteral("e-") + QString::number(random.Between(0, 500));
        return text;
    }
    }
}

// Types text into widget key by key; characters outside Latin-1 arrive as
// text-only key events, as an input method delivers them.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80 && c.isPrint())
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class Monkey {
public:
    // Plays on form, which must be shown. Installs answers for the file and
    // text dialogs for its lifetime; message boxes go to messages.
    Monkey(TForm1& form, MessageCapture& messages, std::uint32_t seed)
        : form_(&form)
        , messages_(messages)
        , random_(seed)
        , seed_(seed)
        , previousSaveAsker_(SetSaveFileAsker(
              [this](QWidget*, const SaveFileQuestion& question) { return AnswerSave(question); }))
        , previousTextAsker_(
              SetTextAsker([this](QWidget*, const TextQuestion&) { return AnswerText(); }))
        , previousOpenAsker_(
              SetOpenFileAsker([this](QWidget*, const OpenFileQuestion&) { return AnswerOpen(); }))
        , previousUnsavedAsker_(SetUnsavedAsker([this](QWidget*, const UnsavedQuestion&) {
            static const UnsavedChoice kChoices[]
                = { UnsavedChoice::kSave, UnsavedChoice::kDiscard, UnsavedChoice::kCancel };
            return random_.Pick(kChoices);
        }))
        , previousYesNoAsker_(
              SetYesNoAsker([this](QWidget*, const YesNoQuestion&) { return random_.Chance(50); }))
    {
        trace_ = qEnvironmentVariableIntValue("MONKEY_TRACE") != 0;
        previousMessageHandler_ = qInstallMessageHandler(DropOutsideWindowWarnings);
    }
    ~Monkey()
    {
        qInstallMessageHandler(previousMessageHandler_);
        SetSaveFileAsker(previousSaveAsker_);
        SetTextAsker(previousTextAsker_);
        SetOpenFileAsker(previousOpenAsker_);
        SetUnsavedAsker(previousUnsavedAsker_);
        SetYesNoAsker(previousYesNoAsker_);
    }
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays count events; stops at the first broken invariant and returns a
    // description with the seed and the event that broke it, or "" when all
    // held.
    std::string Play(int count)
    {
        std::printf("monkey: seed %u, %d events (replay: MONKEY_SEED=%u MONKEY_EVENTS=%d)\n", seed_,
            count, seed_, count);
        std::fflush(stdout);
        if (std::string broken = Violation(); !broken.empty())
            return "before the first event: " + broken;
        for (int index = 0; index < count; ++index) {
            event_.clear();
            PlayOneEvent();
            QCoreApplication::processEvents();
            if (trace_)
                std::printf("monkey: event %d: %s\n", index, event_.c_str());
            if (std::string broken = Violation(); !broken.empty())
                return "MONKEY_SEED=" + std::to_string(seed_)
                    + " MONKEY_EVENTS=" + std::to_string(index + 1) + ": event "
                    + std::to_string(index) + " (" + event_ + ") broke: " + broken;
        }
        return {};
    }

    // Messages with the captions of the context set-up and release: none
    // may appear while the monkey plays on a window that has a context.
    static bool IsContextMessage(const ShownMessage& message)
    {
        return message.caption == "ERROR" || message.caption == "SHUTDOWN ERROR";
    }

private:
    // A drag that leaves the view keeps sending it events, as a real one
    // does; QtTest warns about each of them.
    static void DropOutsideWindowWarnings(
        QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!message.contains(QLatin1String("occurs outside target window")))
            previousMessageHandler_(type, context, message);
    }

    void PlayOneEvent()
    {
        const int draw = random_.Below(100);
        if (draw < 28)
            ClickSomething();
        else if (draw < 40)
            SetBoxText();
        else if (draw < 50)
            TypeIntoBox();
        else if (draw < 57)
            MoveScrollBar();
        else if (draw < 68)
            DragOnView();
        else if (draw < 77)
            EditEvent();
        else if (draw < 82)
            LoneMouseEvent();
        else if (draw < 85)
            TurnWheel();
        else if (draw < 92)
            PressKey();
        else if (draw < 99)
            TriggerMenuEntry();
        else
            HideAndShow();
    }

    // Hidden and shown again, the view is exposed anew and redraws.
    void HideAndShow()
    {
        Note("hide and show the window");
        form_->hide();
        QCoreApplication::processEvents();
        form_->show();
        QCoreApplication::processEvents();
        form_->activateWindow();
    }

    static bool Reachable(const QWidget* widget)
    {
        return widget->isVisible() && widget->isEnabled();
    }

    // A button, check box, radio item or tab the user can see and use.
    void ClickSomething()
    {
        TForm1& f = *form_;
        std::vector<QAbstractButton*> targets { f.BezBut, f.TriBez, f.Card, f.Button2, f.BSpline,
            f.CoonsButton, f.gen, f.ReEval, f.vertex, f.poly, f.RotBut, f.MagBut, f.EditBut,
            f.ResetBut };
        for (int i = 0; i < 3; ++i)
            targets.push_back(f.Tab->tabButton(i));
        for (int i = 0; i < 3; ++i)
            targets.push_back(f.Model->item(i));
        for (int i = 0; i < 2; ++i)
            targets.push_back(f.Shader->item(i));
        std::erase_if(targets, [](QAbstractButton* b) { return !b || !Reachable(b); });
        if (targets.empty())
            return Note("no button to click");
        QAbstractButton* target = targets[random_.Below(static_cast<int>(targets.size()))];
        const Qt::MouseButton button = random_.Chance(85) ? Qt::LeftButton : Qt::RightButton;
        // Radio items and check boxes react on their indicator and text.
        const bool indicator
            = qobject_cast<QRadioButton*>(target) || qobject_cast<QCheckBox*>(target);
        const QPoint at = indicator ? QPoint(8, target->height() / 2) : target->rect().center();
        Note("click " + target->objectName() + " '" + target->text() + "' with button "
            + QString::number(button));
        QTest::mouseClick(target, button, Qt::NoModifier, at);
    }

    QLineEdit* PickBox()
    {
        QLineEdit* boxes[] = { form_->Edit1, form_->Edit2, form_->Edit3 };
        return random_.Pick(boxes);
    }

    // The program's own way: a whole new text at once, even in a disabled box.
    void SetBoxText()
    {
        QLineEdit* box = PickBox();
        const QString text = MonkeyText(random_);
        Note("setText " + box->objectName() + " " + Quoted(text));
        box->setText(text);
    }

    // The user's way: keys into a box that can be reached.
    void TypeIntoBox()
    {
        QLineEdit* box = PickBox();
        if (!Reachable(box))
            return Note("type into " + box->objectName() + ": not reachable");
        if (random_.Chance(35)) {
            static const std::pair<Qt::Key, Qt::KeyboardModifiers> kKeys[]
                = { { Qt::Key_Backspace, Qt::NoModifier }, { Qt::Key_Delete, Qt::NoModifier },
                      { Qt::Key_Home, Qt::NoModifier }, { Qt::Key_End, Qt::NoModifier },
                      { Qt::Key_Left, Qt::NoModifier }, { Qt::Key_Right, Qt::ShiftModifier },
                      { Qt::Key_A, Qt::ControlModifier }, { Qt::Key_Z, Qt::ControlModifier },
                      { Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier } };
            const auto& [key, modifiers] = random_.Pick(kKeys);
            Note("key " + QString::number(key, 16) + " modifiers " + QString::number(modifiers, 16)
                + " into " + box->objectName());
            QTest::keyClick(box, key, modifiers);
            return;
        }
        QString text = MonkeyText(random_);
        text.truncate(60); // typing is slow; long texts arrive through setText
        Note("type " + Quoted(text) + " into " + box->objectName());
        TypeText(box, text);
    }

    void MoveScrollBar()
    {
        QScrollBar* bar = form_->ScrollA;
        const int how = random_.Below(3);
        if (how == 0 || !Reachable(bar)) {
            const int value
                = random_.Chance(90) ? random_.Between(0, 100) : random_.Between(-500, 600);
            Note("ScrollA setValue " + QString::number(value));
            bar->setValue(value);
        } else if (how == 1) {
            static const Qt::Key kKeys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End };
            const Qt::Key key = random_.Pick(kKeys);
            Note("ScrollA key " + QString::number(key, 16));
            QTest::keyClick(bar, key);
        } else {
            const QPoint at(random_.Below(bar->width()), random_.Below(bar->height()));
            Note("ScrollA click at " + QString::number(at.x()) + "," + QString::number(at.y()));
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
        }
    }

    QPoint ViewPoint()
    {
        // Mostly inside the 600 x 470 view, sometimes far outside it.
        if (random_.Chance(80))
            return { random_.Between(0, 599), random_.Between(0, 469) };
        return { random_.Between(-2000, 2600), random_.Between(-2000, 2500) };
    }

    Qt::MouseButton ViewButton()
    {
        static const Qt::MouseButton kButtons[] = { Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
            Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton };
        return random_.Pick(kButtons);
    }

    Qt::KeyboardModifiers ViewModifiers()
    {
        static const Qt::KeyboardModifiers kModifiers[] = { Qt::NoModifier, Qt::NoModifier,
            Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier };
        return random_.Pick(kModifiers);
    }

    // Press, a few moves, release: the mode buttons decide what it does.
    void DragOnView()
    {
        ViewWindow* view = form_->PerspectiveWindow;
        const Qt::MouseButton button = ViewButton();
        const Qt::KeyboardModifiers modifiers = ViewModifiers();
        QPoint at = ViewPoint();
        const int moves = random_.Between(1, 8);
        Note("drag with button " + QString::number(button) + " from " + Text(at) + " in "
            + QString::number(moves) + " moves");
        QTest::mousePress(view, button, modifiers, at);
        for (int i = 0; i < moves; ++i) {
            at = random_.Chance(70)
                ? at + QPoint(random_.Between(-40, 40), random_.Between(-40, 40))
                : ViewPoint();
            QTest::mouseMove(view, at);
        }
        QTest::mouseRelease(view, button, modifiers, at);
    }

    // The edits of a net: a drag of a control point in the edit mode (with
    // Shift held at times), undo, redo, save and open.
    void EditEvent()
    {
        TForm1& f = *form_;
        switch (random_.Below(6)) {
        case 0:
        case 1: {
            f.EditButClick();
            const int row = random_.Below(kNetRows);
            const int column = random_.Below(kNetCols);
            const ScreenPoint s = ProjectToScreen(f.PickingView(), f.Net[row][column]);
            QPoint at(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
            const Qt::KeyboardModifiers modifiers
                = random_.Chance(30) ? Qt::ShiftModifier : Qt::NoModifier;
            const int moves = random_.Between(1, 6);
            Note("edit drag of point " + QString::number(row) + "," + QString::number(column)
                + " from " + Text(at) + " in " + QString::number(moves) + " moves");
            ViewWindow* view = f.PerspectiveWindow;
            QTest::mousePress(view, Qt::LeftButton, modifiers, at);
            for (int i = 0; i < moves; ++i) {
                at += random_.Chance(90)
                    ? QPoint(random_.Between(-30, 30), random_.Between(-30, 30))
                    : QPoint(random_.Between(-3000, 3000), random_.Between(-3000, 3000));
                QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton,
                    Qt::LeftButton, modifiers);
                QCoreApplication::sendEvent(view, &move);
            }
            QTest::mouseRelease(view, Qt::LeftButton, modifiers, at);
            break;
        }
        case 2:
            Note("undo");
            f.Undo1->trigger();
            break;
        case 3:
            Note("redo");
            f.Redo1->trigger();
            break;
        case 4:
            Note("save net");
            f.SaveNet1->trigger();
            break;
        default:
            Note("open net");
            f.OpenNet1->trigger();
            break;
        }
    }

    // A press without its release, or a move or release without a press.
    void LoneMouseEvent()
    {
        ViewWindow* view = form_->PerspectiveWindow;
        const QPoint at = ViewPoint();
        const Qt::MouseButton button = ViewButton();
        switch (random_.Below(3)) {
        case 0:
            Note("lone press at " + Text(at));
            QTest::mousePress(view, button, ViewModifiers(), at);
            break;
        case 1:
            Note("lone move to " + Text(at));
            QTest::mouseMove(view, at);
            break;
        default:
            Note("lone release at " + Text(at));
            QTest::mouseRelease(view, button, ViewModifiers(), at);
            break;
        }
    }

    void TurnWheel()
    {
        static const int kDeltas[] = { 120, -120, 240, -360, 15, -1, 1200, -1200, 12000, -32000 };
        const int delta = random_.Pick(kDeltas);
        Note("wheel " + QString::number(delta));
        const QPointF at = ViewPoint();
        QWheelEvent wheel(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form_->PerspectiveWindow, &wheel);
    }

    // Keys the window knows (Enter, Home, the buttons' Alt mnemonics) and a
    // few it does not, to the focused widget.
    void PressKey()
    {
        static const std::pair<Qt::Key, Qt::KeyboardModifiers> kKeys[]
            = { { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_Enter, Qt::KeypadModifier },
                  { Qt::Key_Home, Qt::NoModifier }, { Qt::Key_Tab, Qt::NoModifier },
                  { Qt::Key_Backtab, Qt::ShiftModifier }, { Qt::Key_Space, Qt::NoModifier },
                  { Qt::Key_Escape, Qt::NoModifier }, { Qt::Key_Up, Qt::NoModifier },
                  { Qt::Key_Down, Qt::NoModifier }, { Qt::Key_B, Qt::AltModifier },
                  { Qt::Key_T, Qt::AltModifier }, { Qt::Key_C, Qt::AltModifier },
                  { Qt::Key_S, Qt::AltModifier }, { Qt::Key_O, Qt::AltModifier } };
        const auto& [key, modifiers] = random_.Pick(kKeys);
        QWidget* target = form_->focusWidget() ? form_->focusWidget() : form_.data();
        Note("key " + QString::number(key, 16) + " modifiers " + QString::number(modifiers, 16)
            + " to " + target->objectName());
        QTest::keyClick(target, key, modifiers);
    }

    // Every menu entry but Exit, which would end the run.
    void TriggerMenuEntry()
    {
        std::vector<QAction*> entries;
        for (QAction* top : form_->menuBar()->actions()) {
            if (top->menu()) {
                for (QAction* entry : top->menu()->actions())
                    if (!entry->isSeparator() && entry != form_->Exit1)
                        entries.push_back(entry);
            } else {
                entries.push_back(top);
            }
        }
        QAction* entry = entries[random_.Below(static_cast<int>(entries.size()))];
        Note("menu " + entry->text());
        entry->trigger();
    }

    std::optional<SaveFileAnswer> AnswerSave(const SaveFileQuestion& question)
    {
        if (random_.Chance(30))
            return std::nullopt;
        const QString filter = question.filters.isEmpty()
            ? QString()
            : question.filters.at(random_.Below(static_cast<int>(question.filters.size())));
        static const char* const kNames[] = { "surface.obj", "surface.csv", "picture.png", "x",
            "no/such/folder/file.obj", "", ".", "net.json", "net.json", "other.json" };
        QString path = folder_.filePath(QString::fromLatin1(random_.Pick(kNames)));
        if (random_.Chance(10))
            path = QStringLiteral("/proc/version"); // a file that cannot be replaced
        return SaveFileAnswer { path, filter };
    }

    // Mostly a net file the monkey saved, sometimes a file that is none or
    // none at all.
    std::optional<QString> AnswerOpen()
    {
        if (random_.Chance(20))
            return std::nullopt;
        static const char* const kNames[] = { "net.json", "net.json", "other.json", "surface.obj",
            "picture.png", "missing.json", "" };
        return folder_.filePath(QString::fromLatin1(random_.Pick(kNames)));
    }

    std::optional<QString> AnswerText()
    {
        if (random_.Chance(20))
            return std::nullopt;
        if (random_.Chance(50))
            return QString::number(random_.Next());
        return MonkeyText(random_);
    }

    // The first broken invariant, or "".
    std::string Violation() const
    {
        if (!form_)
            return "the window is gone";
        const TForm1& f = *form_;
        if (Form1 != &f || !f.isVisible())
            return "the window is not shown";
        if (f.Density < 1 || f.Density > 99)
            return "Density " + std::to_string(f.Density);
        if (!(f.Beta1 > 0) || !std::isfinite(f.Beta1))
            return "Beta1 " + std::to_string(f.Beta1);
        if (!(f.Beta2 >= 0) || !std::isfinite(f.Beta2))
            return "Beta2 " + std::to_string(f.Beta2);
        if (!(f.TensionA >= 0 && f.TensionA <= 1))
            return "TensionA " + std::to_string(f.TensionA);
        if (int(f.RotateMode) + int(f.ZoomMode) + int(f.EditMode) > 1)
            return "more than one drag mode on";
        if (!f.Net || !f.Samp)
            return "a grid is missing";
        // The grid is built with the density of the last Generate or
        // Re-evaluate, or of the state an undo step restored.
        const int density = f.Commands().State().density;
        const int span = density / 6 + 2;
        const int size = (span - 1) * 5 + 1;
        if (f.SpanPtsU != span || f.SpanPtsV != span || f.SampRows != size || f.SampCols != size)
            return "grid " + std::to_string(f.SampRows) + " x " + std::to_string(f.SampCols)
                + " for the density " + std::to_string(density);
        for (int i = 0; i < f.NetRows; ++i)
            for (int j = 0; j < f.NetCols; ++j)
                for (double c : { f.Net[i][j].x, f.Net[i][j].y, f.Net[i][j].z })
                    if (!(std::abs(c) <= kMaxNetCoordinate))
                        return "net point " + std::to_string(i) + "," + std::to_string(j);
        if (std::string broken = SampleViolation(f); !broken.empty())
            return broken;
        return StaleGridViolation(f, density);
    }

    // Whether sample (i, j) of a rows x cols grid is one the current surface
    // writes: all of them, or for the triangular surface those with
    // i/(rows-1) + j/(cols-1) <= 1.
    static bool Written(const TForm1& f, int i, int j)
    {
        const int rows = f.SampRows;
        const int cols = f.SampCols;
        return f.SurfKind != kTriangularBezier
            || i * (cols - 1) + j * (rows - 1) <= (rows - 1) * (cols - 1);
    }

    // Outside its triangle the triangular surface leaves the grid as it was.
    static std::string SampleViolation(const TForm1& f)
    {
        for (int i = 0; i < f.SampRows; ++i)
            for (int j = 0; j < f.SampCols; ++j) {
                if (!Written(f, i, j))
                    continue;
                const Point3& p = f.Samp[i][j];
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                    return "sample " + std::to_string(i) + "," + std::to_string(j)
                        + " is not finite (surface " + std::to_string(f.SurfKind) + ", Beta1 "
                        + std::to_string(f.Beta1) + ", Beta2 " + std::to_string(f.Beta2) + ")";
            }
        return {};
    }

    // With Recalc clear the stored grid must be what the current net and
    // parameters give: evaluated again apart from the window, bit for bit.
    static std::string StaleGridViolation(const TForm1& f, int density)
    {
        if (f.Recalc || f.SurfKind == kNoSurface)
            return {};
        SurfaceEngine fresh;
        fresh.Density = density;
        fresh.CreateNet(f.NetRows, f.NetCols);
        for (int i = 0; i < f.NetRows; ++i)
            for (int j = 0; j < f.NetCols; ++j)
                fresh.Net[i][j] = f.Net[i][j];
        fresh.SurfKind = f.SurfKind;
        fresh.TensionA = f.TensionA;
        fresh.Beta1 = f.Beta1;
        fresh.Beta2 = f.Beta2;
        fresh.EvaluateSurface();
        for (int i = 0; i < f.SampRows; ++i)
            for (int j = 0; j < f.SampCols; ++j) {
                const Point3& shown = f.Samp[i][j];
                const Point3& due = fresh.Samp[i][j];
                if (Written(f, i, j) && (shown.x != due.x || shown.y != due.y || shown.z != due.z))
                    return "sample " + std::to_string(i) + "," + std::to_string(j)
                        + " is stale: Recalc is clear but surface " + std::to_string(f.SurfKind)
                        + " of the current net and parameters differs there";
            }
        return {};
    }

    void Note(const QString& what) { event_ = what.toStdString(); }
    static QString Quoted(const QString& text)
    {
        return "\""
            + (text.size() > 40 ? text.left(40) + "...(" + QString::number(text.size()) + ")"
                                : text)
            + "\"";
    }
    static QString Text(QPoint at)
    {
        return QString::number(at.x()) + "," + QString::number(at.y());
    }

    QPointer<TForm1> form_;
    MessageCapture& messages_;
    MonkeyRandom random_;
    std::uint32_t seed_;
    bool trace_ = false;
    std::string event_;
    QObject context_;
    QTemporaryDir folder_;
    SaveFileAsker previousSaveAsker_;
    TextAsker previousTextAsker_;
    OpenFileAsker previousOpenAsker_;
    UnsavedAsker previousUnsavedAsker_;
    YesNoAsker previousYesNoAsker_;
    static inline QtMessageHandler previousMessageHandler_ = nullptr;
};

} // namespace surfaces

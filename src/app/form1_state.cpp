// What the window tells its user: which surface and mouse mode are on, what
// the info panel and the status line say, what each control does (tool
// tips), the About box and the Help entry.
#include "app/form1.h"
#include "app/help_opener.h"
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "app/text_numbers.h"
#include "app/value_in_use_mark.h"
#include "render/drawing_models.h"
#include "support/message_box.h"
#include "surfaces/parameter_rules.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

namespace surfaces {

namespace {

// The schemes' names as the info panel gives them, in kind order.
constexpr std::array<const char*, kSurfaceKinds.size()> kKindTitles
    = { "Bezier", "Triangular Bezier", "Cardinal", "Beta-spline", "B-spline", "Coons" };

// The status line sits at the right of the info panel, its text ending
// where the classic layout's did (653 + 130 pixels on the 792-pixel panel);
// the info text takes the room between it and the density box.
constexpr int kStatusWidth = 190;
// On the 792-pixel panel the status text ends at 792 - 9 = 783, the same place as 653 + 130.
constexpr int kStatusRightMargin = 9;
constexpr int kInfoLeft = 128;
constexpr int kInfoGap = 6;

} // namespace

// Makes the surface entries and the mode and surface buttons checkable, so that ShowState can mark
// the current ones; a button that is not checkable ignores setChecked. The entries and buttons
// must exist before this runs.
void TForm1::PrepareStateMarks()
{
    surfaceEntryGroup_ = new QActionGroup(this);
    // ExclusiveOptional allows a state with no entry checked, which is what ShowState sets while
    // no surface is chosen.
    surfaceEntryGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* entry : SurfaceEntries) {
        entry->setCheckable(true);
        surfaceEntryGroup_->addAction(entry);
    }
    for (QPushButton* button : { BezBut, TriBez, Card, Button2, BSpline, CoonsButton })
        button->setCheckable(true);
    for (QToolButton* button : { RotBut, MagBut })
        button->setCheckable(true);
    // The parameters the info text names.
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::ShowState);
    // ShowState reads Beta1, Beta2 and TensionA, not the controls. Qt calls slots in the order
    // they were connected, so a slot on the same signal that updates one of these fields has to be
    // connected earlier, or the info text lags one change behind.
    connect(Edit3, &QLineEdit::textChanged, this, &TForm1::ShowState);
    connect(ScrollA, &QScrollBar::valueChanged, this, &TForm1::ShowState);
}

// Sets every mark and text anew from the window's fields, so it can be called after any change and
// as often as needed. It changes none of the modes or parameters it shows.
void TForm1::ShowState()
{
    // The order must be that of the surface kinds, because the index is compared with SurfKind. A
    // SurfKind that matches no index leaves all buttons and entries unchecked.
    const QPushButton* const buttons[] = { BezBut, TriBez, Card, Button2, BSpline, CoonsButton };
    for (std::size_t kind = 0; kind < kSurfaceKinds.size(); ++kind) {
        const bool current = SurfKind == static_cast<int>(kind);
        const_cast<QPushButton*>(buttons[kind])->setChecked(current);
        SurfaceEntries[kind]->setChecked(current);
    }
    RotBut->setChecked(RotateMode);
    MagBut->setChecked(ZoomMode);
    // The null tests let this run before the button exists; ProbeBut, for one, is only made in
    // CreateProbePage.
    if (EditBut)
        EditBut->setChecked(EditMode);
    if (ProbeBut)
        ProbeBut->setChecked(ProbeMode);
    // Written only while no mouse mode is on, so that a mode's own status text is not overwritten.
    if (NoMouseMode())
        Label2->setText(SurfKind == kNoSurface ? QStringLiteral("Choose a surface first")
                                               : QStringLiteral("Drag to rotate, or pick Zoom"));
    const QString info = InfoText();
    SeedLabel->setText(info);
    // The label may be too narrow for the whole line, so the tool tip repeats it in full.
    SeedLabel->setToolTip(info);
}

// Joins the parts with commas, for example "Cardinal, a = 0.5, 36 x 36 samples, seed 7". Without a
// current surface only the samples and the seed remain.
QString TForm1::InfoText() const
{
    QStringList parts;
    if (const SurfaceKindTraits* traits = KindTraits(SurfKind)) {
        // Traits were found, so SurfKind is a valid index. The title array takes its length from
        // kSurfaceKinds: a new kind without a title would still compile and show an empty name.
        parts << QString::fromLatin1(kKindTitles[static_cast<std::size_t>(SurfKind)]);
        if (traits->usesTension)
            parts << QStringLiteral("a = %1").arg(FloatToShortestText(TensionA));
        if (traits->usesBetas)
            parts << QStringLiteral("beta1 = %1").arg(FloatToShortestText(Beta1))
                  << QStringLiteral("beta2 = %1").arg(FloatToShortestText(Beta2));
    }
    parts << QStringLiteral("%1 x %2 samples").arg(SampRows).arg(SampCols)
          << QStringLiteral("seed %1").arg(Seed);
    return parts.join(QStringLiteral(", "));
}

// Places the status line from the right edge and gives the info text the rest. At a width of 792
// the status line starts at 792 - 9 - 190 = 593 and the info text is 593 - 6 - 128 = 459 wide. The
// positions follow the panel's current width, so a resized panel needs another call.
void TForm1::LayoutInfoPanel()
{
    const int statusLeft = Infopanel->width() - kStatusRightMargin - kStatusWidth;
    Label2->setGeometry(statusLeft, 12, kStatusWidth, 16);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SeedLabel->setGeometry(kInfoLeft, 12, statusLeft - kInfoGap - kInfoLeft, 16);
}

// Sets the tips of controls and menu entries in one place. All of them are dereferenced here, so
// they must have been created before the call.
void TForm1::CreateToolTips()
{
    const auto tip
        = [](QWidget* control, const char* text) { control->setToolTip(QString::fromUtf8(text)); };
    tip(RotBut,
        "Rotate: drag over the view to turn the surface; Shift with a drag, or the middle "
        "button, moves it");
    tip(MagBut,
        "Zoom: drag up over the view to bring the surface nearer, down to move it away; the "
        "wheel zooms toward the cursor in every mode");
    tip(ResetBut, "Reset view: the start orientation, zoom and place (Home or 0)");
    Perspective->setToolTip(QStringLiteral(
        "The view: drag to turn or zoom, middle button to move, wheel to zoom; keys 1, 3, 7 "
        "for the front, right and top views, 0 or Home for the start, F to fit"));

    tip(BezBut, "One tensor-product Bezier patch of degree 5 over the whole net");
    tip(TriBez, "A triangular Bezier patch of degree 5 over the lower-left half of the net");
    tip(Card, "The Cardinal spline surface through the net points, shaped by the tension a");
    tip(Button2, "The Beta-spline surface, shaped by beta1 (bias) and beta2 (tension)");
    tip(BSpline, "The cubic B-spline surface over clamped uniform knots");
    tip(CoonsButton, "The Coons surface spanned by the net's four border curves");
    tip(gen,
        "Build a new random net and a sample grid of the grid density set below; the seed "
        "in the info panel brings the net back");
    tip(vertex, "Draw the control points of the net");
    tip(poly, "Draw the stippled control polygon joining the net points");

    // The limits and substitutes quoted for beta1 and beta2 are plain text; a change to the
    // parameter rules has to be carried over by hand.
    SetExplanation(Edit2,
        QStringLiteral("beta1, the bias, above 0: 1 gives the uniform B-spline; other values "
                       "skew each span toward one end (0 counts as 1e-13, a negative value as 1)"));
    SetExplanation(Edit3,
        QStringLiteral("beta2, the tension, 0 and up: 0 gives the uniform B-spline; larger "
                       "values pull the surface toward the control polygon (a negative value "
                       "counts as 0)"));
    tip(ScrollA,
        "The Cardinal tension a, 0 to 1 in steps of 0.01: the length of the tangents at the "
        "net points; 0.5 gives the Catmull-Rom surface, 0 flattens the surface at the points, "
        "1 swings it wider");
    SetExplanation(Edit4, QStringLiteral("The tension a in use"));
    // Each arg() fills the lowest marker left, at every place it occurs, so the order of the calls
    // matters and %2 appears twice with the same value. The sample counts 36 and 86 are fixed text
    // and do not follow the constants.
    SetExplanation(Edit1,
        QStringLiteral("Grid density, %1 to %2: how many samples the surface has per net "
                       "span (%3 gives 36 x 36 samples, %2 gives 86 x 86); used by the next "
                       "Generate. Any other text uses %4")
            .arg(kMinDensity)
            .arg(kMaxDensity)
            .arg(kDefaultDensity)
            .arg(kFallbackDensity));

    const char* const modelTips[] = { "The samples as dots", "The samples joined as a wire grid",
        "The surface filled and lit" };
    Model->setToolTip(QStringLiteral("How the samples are drawn"));
    // A drawing model beyond the three texts falls back to the group's general tip, which is why
    // that tip is set first.
    for (std::size_t index = 0; index < kDrawingModels.size(); ++index)
        Model->item(static_cast<int>(index))
            ->setToolTip(index < std::size(modelTips) ? QString::fromLatin1(modelTips[index])
                                                      : Model->toolTip());
    Shader->setToolTip(QStringLiteral("How the solid surface is shaded"));
    // Item 0 is flat and item 1 smooth, the same numbering that SaveSettings and RestoreSettings
    // use.
    tip(Shader->item(0), "One colour per face: the facets show");
    tip(Shader->item(1), "Colours blended across each face: a smooth look");

    const char* const tabTips[] = { "The surface schemes, a new net and the net's display",
        "The parameters of the Beta-spline and the Cardinal surfaces",
        "How the surface is drawn and shaded" };
    // Only the first three tabs; the probe's tab gets its tip in CreateProbePage.
    for (int index = 0; index < 3; ++index)
        Tab->tabButton(index)->setToolTip(QString::fromLatin1(tabTips[index]));

    const struct {
        QAction* action;
        const char* text;
    } entries[] = {
        { ExportSurface1, "Write the net and the samples as an OBJ mesh or CSV points" },
        { SavePicture1, "Write the view as a PNG picture of its own size" },
        { GenerateFromSeed1, "Build the net of a given seed again" },
        { Exit1, "Close the viewer" },
        { About1, "The author, the version and the six schemes" },
    };
    for (const auto& entry : entries)
        entry.action->setToolTip(QString::fromUtf8(entry.text));
    // In kind order like SurfaceEntries, and at least as long, since the loop runs over the
    // entries.
    const char* const surfaceTips[] = { "Bezier surface", "Triangular Bezier surface",
        "Cardinal spline surface", "Beta-spline surface", "B-spline surface", "Coons surface" };
    for (std::size_t kind = 0; kind < SurfaceEntries.size(); ++kind)
        SurfaceEntries[kind]->setToolTip(QStringLiteral("Draw the %1 over the current net")
                                             .arg(QString::fromLatin1(surfaceTips[kind])));
    // A QMenu hides its actions' tips unless told otherwise. This reaches only menus already on
    // the bar; one added later must switch them on itself, as CreateViewMenu does.
    for (QAction* top : menuBar()->actions())
        if (top->menu())
            top->menu()->setToolTipsVisible(true);
}

void TForm1::CreateHelpEntries()
{
    Help1 = menuBar()->addAction(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->setToolTip(QStringLiteral("How to use the viewer: the README's usage section"));
    Help1->setShortcut(QKeySequence(QKeySequence::HelpContents));
    connect(Help1, &QAction::triggered, this, &TForm1::Help1Click);

    // The first entry of the menu bar is taken to be the File menu, as in CreateNetFileControls; a
    // menu inserted before it would receive these entries instead.
    QMenu* file = menuBar()->actions().constFirst()->menu();
    ResetSettings1 = new QAction(QStringLiteral("&Reset settings"), this);
    ResetSettings1->setObjectName(QStringLiteral("ResetSettings1"));
    ResetSettings1->setToolTip(QStringLiteral(
        "Forget the kept window size and place, folders and display options, and show the "
        "defaults"));
    connect(ResetSettings1, &QAction::triggered, this, &TForm1::ResetSettingsClick);
    // Before the separator above Exit, or before Exit itself.
    const QList<QAction*> entries = file->actions();
    const qsizetype exit = entries.indexOf(Exit1);
    // With a separator at 7 and Exit at 8, the new entry takes place 7 and the separator still
    // stands directly above Exit. The test exit > 0 covers both an Exit that is not found (-1) and
    // one at the top, where exit - 1 would be out of range.
    QAction* before = Exit1;
    if (exit > 0 && entries.at(exit - 1)->isSeparator())
        before = entries.at(exit - 1);
    file->insertAction(before, ResetSettings1);
}

// Tells two failures apart: no help file was found, or no program could open it. In the second
// case the message names the local path, so the user can open it by hand.
void TForm1::Help1Click()
{
    const QUrl url = UsageHelpUrl();
    const std::string caption = QGuiApplication::applicationDisplayName().toStdString();
    if (url.isEmpty()) {
        ShowMessageBox("The help, README.md, was not found beside the program.", caption,
            MessageIcon::Exclamation);
        return;
    }
    if (!OpenUrl(url))
        ShowMessageBox("No program could open the help, " + url.toLocalFile().toStdString()
                + ": open it with a text editor or a browser.",
            caption, MessageIcon::Exclamation);
}

QString TForm1::AboutText()
{
    // %1 takes the version, and SURFACES_VERSION must be a string literal for QStringLiteral to
    // accept it. A percent sign followed by a digit elsewhere in this text would be read as
    // another marker.
    return QStringLiteral(
        "Brenvik\n\n"
        "Surfaces %1\n\n"
        "Six ways to span a surface over one random 6 by 6 control net: the "
        "tensor-product Bezier surface blends all 36 points with Bernstein polynomials of "
        "degree 5; the triangular Bezier surface does the same over the net's lower-left "
        "triangle; the Cardinal spline passes through every point, its tension a setting "
        "the tangents; the Beta-spline approximates the points, with the bias beta1 and "
        "the tension beta2 shaping it; the cubic B-spline approximates them smoothly over "
        "clamped uniform knots, ending at the corners; and the Coons surface fills the "
        "four border curves of the net with Hermite blending.")
        .arg(QStringLiteral(SURFACES_VERSION));
}

} // namespace surfaces

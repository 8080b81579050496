// The controls of the analysis models: the span joints overlay, the
// headlight and the colour range of the curvature models.
#include "app/form1.h"
#include "app/radio_group.h"
#include "app/text_numbers.h"
#include "app/value_in_use_mark.h"
#include "io/continuity_text.h"
#include "surfaces/continuity.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace surfaces {

namespace {

// The range the box asks for: a positive finite number, or none (empty or
// anything else: the robust range of the surface).
std::optional<double> RangeFromText(const QString& text)
{
    // Zero and negative numbers convert but still give none, so "0" and "-2" count as automatic
    // just like "abc", while "2.5" gives 2.5.
    const std::optional<double> value = TextToFiniteDouble(text);
    if (value && *value > 0)
        return value;
    return std::nullopt;
}

} // namespace

// CreateOpenGLPage calls this last: it needs both pages to exist, and Antialias must already have
// its final place and size.
void TForm1::CreateAnalysisControls()
{
    Joints = new QCheckBox(QStringLiteral("Show span joints"), Surface);
    Joints->setObjectName(QStringLiteral("Joints"));
    Joints->move(11, 224);
    Joints->adjustSize();
    Joints->setToolTip(
        QStringLiteral("Draw the lines where the surface's pieces meet, over every model"));
    connect(Joints, &QCheckBox::clicked, this, [this] { DrawScene(); });

    // Everything below hangs from this row: if Antialias ends at pixel row 259, Headlight goes to
    // 265, the label to 295 and the edit box to 315.
    const int top = Antialias->geometry().bottom() + 6;
    Headlight = new QCheckBox(QStringLiteral("Headlight"), OpenGL);
    Headlight->setObjectName(QStringLiteral("Headlight"));
    Headlight->move(12, top);
    Headlight->adjustSize();
    Headlight->setToolTip(QStringLiteral("Light 1 at the eye, so a tilted surface stays lit"));
    connect(Headlight, &QCheckBox::clicked, this, [this] { DrawScene(); });

    RangeLabel = new QLabel(QStringLiteral("Curvature range :"), OpenGL);
    RangeLabel->setObjectName(QStringLiteral("RangeLabel"));
    RangeLabel->move(12, top + 30);
    RangeLabel->adjustSize();
    RangeEdit = new QLineEdit(OpenGL);
    RangeEdit->setObjectName(QStringLiteral("RangeEdit"));
    RangeEdit->setGeometry(12, top + 50, 120, 24);
    RangeEdit->setPlaceholderText(QStringLiteral("auto"));
    RangeEdit->setAccessibleName(QStringLiteral("Curvature range :"));
    RangeEdit->setToolTip(QStringLiteral(
        "The curvature models colour -R (blue) to R (red); empty: the 95th percentile of |value|"));
    RangeLabel->setBuddy(RangeEdit);
    connect(RangeEdit, &QLineEdit::textChanged, this, [this] {
        // An empty box is a valid request for the automatic range and gets no mark. Text such as
        // "abc" or "-1" draws the same way but is marked "auto", so the user sees that it was not
        // taken.
        const bool usable
            = RangeEdit->text().trimmed().isEmpty() || RangeFromText(RangeEdit->text()).has_value();
        MarkValueInUse(RangeEdit, usable ? std::nullopt : std::optional(QStringLiteral("auto")));
        DrawScene();
    });
}

void TForm1::ReadAnalysisOptions(DisplayOptions& options) const
{
    options.ShowJoints = Joints && Joints->isChecked();
    options.Headlight = Headlight && Headlight->isChecked();
    // 0.0 stands for the automatic range. It cannot clash with an entered value, since
    // RangeFromText returns only numbers above zero.
    options.CurvatureRange = RangeEdit ? RangeFromText(RangeEdit->text()).value_or(0.0) : 0.0;
}

// CreateMenus calls this after the surface entries, because it numbers those by the count of
// actions in the menu, and the separator counts as one.
void TForm1::CreateContinuityEntry(QMenu* menu)
{
    menu->addSeparator();
    ContinuityReport1 = menu->addAction(QStringLiteral("Continuity report..."));
    ContinuityReport1->setObjectName(QStringLiteral("ContinuityReport1"));
    ContinuityReport1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(ContinuityReport1, &QAction::triggered, this, &TForm1::ContinuityReportClick);
}

// The dialog is built on the first call and kept, so later calls only show and refresh it.
void TForm1::ContinuityReportClick()
{
    if (!ContinuityWindow) {
        ContinuityWindow = new QDialog(this);
        ContinuityWindow->setObjectName(QStringLiteral("ContinuityWindow"));
        ContinuityWindow->setWindowTitle(QStringLiteral("Continuity report"));
        ContinuityText = new QPlainTextEdit(ContinuityWindow);
        ContinuityText->setObjectName(QStringLiteral("ContinuityText"));
        ContinuityText->setReadOnly(true);
        // Unwrapped lines and the fixed-width font keep the columns of the table aligned.
        ContinuityText->setLineWrapMode(QPlainTextEdit::NoWrap);
        ContinuityText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        ContinuityText->setAccessibleName(QStringLiteral("Continuity report"));
        auto* layout = new QVBoxLayout(ContinuityWindow);
        layout->addWidget(ContinuityText);
        ContinuityWindow->resize(820, 320);
    }
    ContinuityWindow->show();
    ContinuityWindow->raise();
    // The refresh must follow show(), because UpdateContinuityReport returns at once while the
    // window is hidden.
    UpdateContinuityReport();
    ContinuityText->setFocus();
}

void TForm1::UpdateContinuityReport()
{
    // ContinuityText is created together with the window, so this test also covers its use below.
    // A hidden window skips the work and catches up when it is opened again.
    if (!ContinuityWindow || !ContinuityWindow->isVisible())
        return;
    if (SurfKind == kNoSurface || !Net) {
        ContinuityText->setPlainText(QStringLiteral("No surface is chosen yet."));
        return;
    }
    const std::string text = FormatContinuityTable(*this, ReportContinuity(*this));
    ContinuityText->setPlainText(QString::fromStdString(text));
}

} // namespace surfaces

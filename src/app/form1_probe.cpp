// The probe: the "Probe" page with the probed point's readout, the "Probe"
// mouse mode of the tool bar, and the frame's overlay that draws the probe
// and the compared scheme.
#include "app/form1.h"
#include "app/probe_page.h"
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "app/tool_pictures.h"
#include "app/view_window.h"
#include "render/drawing_models.h"
#include "render/screen_pick.h"
#include "render/six_up_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

namespace surfaces {

namespace {

// A click picks the sample drawn nearest to it within this many pixels.
constexpr double kProbeRadius = 12.0;

} // namespace

void TForm1::CreateProbePage()
{
    ProbeControls = new ProbePage(*this, nullptr);
    Tab->addPage(ProbeControls);
    Tab->tabButton(kProbeTab)->setToolTip(
        QStringLiteral("How a point of the surface is made, and one scheme against another"));
    ProbeControls->setVisible(false);
    ProbeControls->setEnabled(false);
    connect(Tab, &TabControl::currentChanged, this, [this](int index) {
        const bool shown = index == kProbeTab;
        ProbeControls->setVisible(shown);
        ProbeControls->setEnabled(shown);
    });

    ProbeBut = new QToolButton(ToolBar);
    ProbeBut->setObjectName(QStringLiteral("ProbeBut"));
    ProbeBut->setAutoRaise(true);
    ProbeBut->setFocusPolicy(Qt::NoFocus);
    ProbeBut->setIcon(ProbePicture());
    ProbeBut->setIconSize(QSize(24, 24));
    ProbeBut->setToolTip(
        QStringLiteral("Probe: a click on the view shows how the point nearest to it is made"));
    ProbeBut->setAccessibleName(QStringLiteral("Probe"));
    ProbeBut->setGeometry(134, 3, 32, 32);
    ProbeBut->setCheckable(true);
    connect(ProbeBut, &QToolButton::clicked, this, &TForm1::ProbeButClick);
    connect(PerspectiveWindow, &ViewWindow::mousePressed, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) { ProbeClick(at.x(), at.y()); });

    // On the page, under its controls: the info panel has no room beside
    // the surface's own line.
    ProbeInfo = new QLabel(ProbeControls);
    ProbeInfo->setObjectName(QStringLiteral("ProbeInfo"));
    ProbeInfo->setGeometry(8, 296, 170, 72);
    ProbeInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProbeInfo->setWordWrap(true);
    ProbeInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ProbeInfo->setAccessibleName(QStringLiteral("Probed point"));
    QFont small = ProbeInfo->font();
    small.setPixelSize(10);
    ProbeInfo->setFont(small);

    connect(ProbeControls, &ProbePage::changed, this, &TForm1::DrawScene);
    connect(ProbeControls, &ProbePage::sixUpChanged, this, [this](bool) { DrawScene(); });
    Frame().Overlay = [this](GlApi& gl) {
        if (ProbeControls->SixUpShown())
            DrawSixUp(gl);
        else
            ProbeControls->DrawOverlay(gl, Frame().Options.Model == kSolidModel);
        ProbeInfo->setText(ProbeControls->InfoText());
    };

    // The probe's tab after the other tabs, its page after the OpenGL page.
    const QList<QWidget*> order { Tab->tabButton(2), Tab->tabButton(kProbeTab),
        static_cast<QWidget*>(BezBut) };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    const QList<QWidget*> page { static_cast<QWidget*>(RangeEdit), ProbeControls->ShowProbe,
        ProbeControls->UEdit, ProbeControls->USlider, ProbeControls->VEdit, ProbeControls->VSlider,
        ProbeControls->CompareWith, ProbeControls->DeviationColours, ProbeControls->SixUp };
    for (qsizetype i = 1; i < page.size(); ++i)
        setTabOrder(page.at(i - 1), page.at(i));
}

// The six schemes over the frame just drawn, in the view's device pixels;
// then the view's own viewport and matrices again.
void TForm1::DrawSixUp(GlApi& gl)
{
    const qreal ratio = PerspectiveWindow->devicePixelRatio();
    const int width = qRound(Perspective->width() * ratio);
    const int height = qRound(Perspective->height() * ratio);
    std::optional<std::array<double, 2>> probe;
    if (ProbeControls->ProbeShown())
        probe = std::array<double, 2> { ProbeControls->U(), ProbeControls->V() };
    DrawSixUpView(gl, ProbeControls->SixUpSurfaces(), Frame().Options, View().State,
        View().DepthScale(), width, height, probe);
    gl.Viewport(0, 0, width, height);
    View().LoadViewMatrices();
}

// Probing shows the page that reads out the probed point.
void TForm1::ProbeButClick()
{
    if (ChooseMouseMode(&TForm1::ProbeMode, QStringLiteral("Probing ..."))) {
        ProbeControls->ShowProbe->setChecked(true);
        Tab->selectTab(kProbeTab);
    }
}

// In probe mode a click sets u and v to the parameters of the sample drawn
// nearest to it; a click beside the surface changes nothing.
void TForm1::ProbeClick(int X, int Y)
{
    if (!ProbeMode || SurfKind == kNoSurface || !HasGrids() || ProbeControls->SixUpShown())
        return;
    const auto sample = NearestSampleOnScreen(PickingView(), Samp, Layout(), X, Y, kProbeRadius);
    if (!sample)
        return;
    ProbeControls->SetParameters(static_cast<double>(sample->row) / (SampRows - 1),
        static_cast<double>(sample->col) / (SampCols - 1));
}

} // namespace surfaces

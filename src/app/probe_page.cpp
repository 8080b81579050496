/*
 * Builds the page that sets a probe point u, v and a scheme to compare with, and draws and
 * describes both over the surface. Sliders and boxes write the same pair u_, v_; an accepted
 * change refreshes the labels and then emits changed. Compared schemes are kept in caches, which
 * CurrentDeviation and SixUpSurfaces evaluate again when their inputs no longer match the surface.
 * Refresh reads the comparison cache without evaluating it, so the figures of a newly chosen
 * scheme appear once DrawOverlay or another caller of CurrentDeviation has brought it up to date.
 */
#include "app/probe_page.h"

#include "app/text_numbers.h"
#include "app/value_in_use_mark.h"
#include "render/probe_drawing.h"
#include "surfaces/curvature.h"
#include "surfaces/point_construction.h"
#include "surfaces/surface_kinds.h"
#include "surfaces/surface_partials.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace surfaces {

namespace {

// The sliders' steps over [0, 1].
constexpr int kSliderSteps = 1000;
// From x = 8 this ends at 173, the same right edge as the boxes of MakeBox (60 + 113).
constexpr int kWidth = 165;

QLabel* PlaceLabel(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// A page step is 1000 / 20 = 50 steps, or 0.05 of the parameter; a single step is 0.001.
QSlider* MakeSlider(QWidget* parent, const char* name, const QString& accessibleName, int y)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(0, kSliderSteps);
    slider->setSingleStep(1);
    slider->setPageStep(kSliderSteps / 20);
    slider->setGeometry(8, y, kWidth, 18);
    slider->setAccessibleName(accessibleName);
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, const QString& accessibleName, int y)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(60, y, 113, 20);
    box->setAccessibleName(accessibleName);
    return box;
}

// Six significant digits, for display: a typed 0.1234567 can read 0.123457 here while u_ or v_
// keeps the full value.
QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

QString PointText(const Point3& p)
{
    return QStringLiteral("(%1, %2, %3)")
        .arg(QString::number(p.x, 'f', 4), QString::number(p.y, 'f', 4),
            QString::number(p.z, 'f', 4));
}

// A strip of the deviation colours from 0 (left) to the largest (right).
QPixmap ColourStrip(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        // Dividing by width - 1 lets the last column reach the largest deviation: at width 165, x
        // runs from 0 to 164 of 164.
        const auto c = DeviationColour(x, width - 1);
        const QRgb rgb = qRgb(qRound(c[0] * 255), qRound(c[1] * 255), qRound(c[2] * 255));
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, rgb);
    }
    return QPixmap::fromImage(image);
}

} // namespace

// What the compared scheme was evaluated for, and its result.
struct ProbePage::CompareCache {
    // The scheme evaluated, and below it the surface's own scheme it is measured against. Six-up
    // entries keep kind at kNoSurface: they hold no deviation, so a change of the shown scheme
    // does not make them stale.
    SurfaceKind with = kNoSurface;
    SurfaceKind kind = kNoSurface;
    // The net's points copied row by row, in the order CompareStale walks them.
    std::vector<Point3> net;
    // The size of the sample grid, not of the net.
    int rows = 0, cols = 0;
    float tension = 0, beta1 = 0, beta2 = 0;
    // Null before the first evaluation and when EvaluatedCopy gave nothing; CompareStale counts
    // null as stale, so the next request tries again.
    std::unique_ptr<SurfaceEngine> other;
    Deviation deviation;
};

ProbePage::ProbePage(SurfaceEngine& surface, QWidget* parent)
    : QFrame(parent)
    , surface_(surface)
    , cache_(std::make_unique<CompareCache>())
{
    setObjectName(QStringLiteral("ProbePage"));
    setFrameStyle(QFrame::NoFrame);

    ShowProbe = new QCheckBox(QStringLiteral("Show probe"), this);
    ShowProbe->setObjectName(QStringLiteral("ShowProbe"));
    ShowProbe->move(8, 4);
    ShowProbe->adjustSize();
    ShowProbe->setToolTip(QStringLiteral(
        "Draw how the point at u, v is made: the construction, its normal and tangent plane"));

    auto* uLabel = PlaceLabel(this, QStringLiteral("u :"), 8, 30);
    UEdit = MakeBox(this, "UEdit", QStringLiteral("Probe u"), 28);
    uLabel->setBuddy(UEdit);
    SetExplanation(UEdit, QStringLiteral("The probe's u, from 0 to 1"));
    USlider = MakeSlider(this, "USlider", QStringLiteral("Probe u slider"), 50);
    auto* vLabel = PlaceLabel(this, QStringLiteral("v :"), 8, 76);
    VEdit = MakeBox(this, "VEdit", QStringLiteral("Probe v"), 74);
    vLabel->setBuddy(VEdit);
    SetExplanation(
        VEdit, QStringLiteral("The probe's v, from 0 to 1 (for the triangular patch u + v <= 1)"));
    VSlider = MakeSlider(this, "VSlider", QStringLiteral("Probe v slider"), 96);
    WLabel = new QLabel(this);
    WLabel->setObjectName(QStringLiteral("WLabel"));
    WLabel->setGeometry(8, 118, kWidth, 16);
    WLabel->setAccessibleName(QStringLiteral("Probe w"));

    auto* compareLabel = PlaceLabel(this, QStringLiteral("Co&mpare with"), 8, 142);
    CompareWith = new QComboBox(this);
    CompareWith->setObjectName(QStringLiteral("CompareWith"));
    CompareWith->setGeometry(8, 160, kWidth, 22);
    CompareWith->setAccessibleName(QStringLiteral("Compare with"));
    // Each entry carries its kind as item data, which Compared reads back, so the position in the
    // list has no meaning.
    CompareWith->addItem(QStringLiteral("none"), static_cast<int>(kNoSurface));
    for (const SurfaceKindTraits& traits : kSurfaceKinds)
        CompareWith->addItem(QString::fromUtf8(traits.name.data(), qsizetype(traits.name.size())),
            static_cast<int>(traits.kind));
    compareLabel->setBuddy(CompareWith);
    DeviationColours = new QCheckBox(QStringLiteral("Show deviation"), this);
    DeviationColours->setObjectName(QStringLiteral("DeviationColours"));
    DeviationColours->setToolTip(QStringLiteral("Colour the solid model by the distance from the "
                                                "compared scheme: blue near, red far, grey beyond "
                                                "its edge"));
    DeviationColours->move(8, 186);
    DeviationColours->adjustSize();
    DeviationColours->setChecked(true);
    DeviationLabel = new QLabel(this);
    DeviationLabel->setObjectName(QStringLiteral("DeviationLabel"));
    DeviationLabel->setGeometry(8, 208, kWidth, 44);
    DeviationLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DeviationLabel->setWordWrap(true);
    DeviationLabel->setAccessibleName(QStringLiteral("Deviation"));
    ColourBar = new QLabel(this);
    ColourBar->setObjectName(QStringLiteral("ColourBar"));
    ColourBar->setGeometry(8, 254, kWidth, 10);
    ColourBar->setPixmap(ColourStrip(kWidth, 10));
    ColourBar->setAccessibleName(QStringLiteral("Deviation colours from 0 to max D"));
    // Stays hidden until Refresh has a deviation to explain.
    ColourBar->hide();
    SixUp = new QCheckBox(QStringLiteral("Six up"), this);
    SixUp->setObjectName(QStringLiteral("SixUp"));
    SixUp->setToolTip(QStringLiteral("All six schemes of the net side by side, turning together"));
    SixUp->move(8, 272);
    SixUp->adjustSize();

    for (QCheckBox* box : { ShowProbe, DeviationColours })
        connect(box, &QCheckBox::toggled, this, [this] { emit changed(); });
    connect(SixUp, &QCheckBox::toggled, this, &ProbePage::sixUpChanged);
    // The guard keeps the slider's rounding out of the value. With u_ = 0.12345 ShowValues sets
    // the slider to 123; without updating_ this handler would then store 0.123.
    connect(USlider, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_)
            SetParameters(static_cast<double>(value) / kSliderSteps, v_);
    });
    connect(VSlider, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_)
            SetParameters(u_, static_cast<double>(value) / kSliderSteps);
    });
    // textEdited reports typing but not setText, so ShowValues can fill the boxes without coming
    // back through ReadBox.
    connect(UEdit, &QLineEdit::textEdited, this, [this] { ReadBox(UEdit, true); });
    connect(VEdit, &QLineEdit::textEdited, this, [this] { ReadBox(VEdit, false); });
    // Connected after the list is filled, because adding the first entry already changes the
    // current index. Refresh runs first, so the figures of the previous scheme are gone before
    // changed is emitted.
    connect(CompareWith, &QComboBox::currentIndexChanged, this, [this] {
        Refresh();
        emit changed();
    });
    setTabOrder(ShowProbe, UEdit);
    setTabOrder(UEdit, USlider);
    setTabOrder(USlider, VEdit);
    setTabOrder(VEdit, VSlider);
    setTabOrder(VSlider, CompareWith);
    setTabOrder(CompareWith, DeviationColours);
    setTabOrder(DeviationColours, SixUp);
    ShowValues();
    Refresh();
}

// Defined here, where CompareCache is complete, as the unique_ptr members need the full type to
// delete it.
ProbePage::~ProbePage() = default;

// On the triangular patch v is cut so that u + v <= 1: u_ = 0.7 and v_ = 0.6 give v = 0.3. The
// stored v_ stays 0.6 and counts again when another scheme is shown.
std::array<double, 2> ProbePage::ShownParameters() const
{
    if (surface_.SurfKind == kTriangularBezier && u_ + v_ > 1)
        return { u_, 1 - u_ };
    return { u_, v_ };
}

// Values outside [0, 1] are clamped rather than refused, unlike in ReadBox. Both boxes are
// rewritten, which also clears their marks, and changed is emitted once, since ShowValues holds
// back the slider handlers.
void ProbePage::SetParameters(double u, double v)
{
    u_ = std::clamp(u, 0.0, 1.0);
    v_ = std::clamp(v, 0.0, 1.0);
    ShowValues();
    emit changed();
}

bool ProbePage::ProbeShown() const
{
    return ShowProbe->isChecked();
}

SurfaceKind ProbePage::Compared() const
{
    return static_cast<SurfaceKind>(CompareWith->currentData().toInt());
}

// A text that is no number in [0, 1] leaves the value as it is and marks the
// box with the value in use.
void ProbePage::ReadBox(QLineEdit* box, bool isU)
{
    const std::optional<double> value = TextToFiniteDouble(box->text());
    if (!value || *value < 0 || *value > 1) {
        MarkValueInUse(box, Number(isU ? u_ : v_));
        return;
    }
    MarkValueInUse(box, std::nullopt);
    u_ = isU ? *value : u_;
    v_ = isU ? v_ : *value;
    // Moves the slider without its handler, which would go through SetParameters and rewrite the
    // text while the user types.
    updating_ = true;
    (isU ? USlider : VSlider)->setValue(qRound(*value * kSliderSteps));
    updating_ = false;
    Refresh();
    emit changed();
}

// Writes the stored pair to the sliders and boxes, not the cut v of ShownParameters; the cut shows
// in WLabel's tip.
void ProbePage::ShowValues()
{
    updating_ = true;
    USlider->setValue(qRound(u_ * kSliderSteps));
    VSlider->setValue(qRound(v_ * kSliderSteps));
    UEdit->setText(Number(u_));
    VEdit->setText(Number(v_));
    MarkValueInUse(UEdit, std::nullopt);
    MarkValueInUse(VEdit, std::nullopt);
    updating_ = false;
    Refresh();
}

// Compares all that Evaluate records, by exact value. An input added to one of the two must be
// added to the other, or an old result would pass as current. Tension and betas count for every
// scheme, so changing one evaluates again even where the scheme makes no use of it.
bool ProbePage::CompareStale(const CompareCache& c, SurfaceKind with, SurfaceKind kind) const
{
    if (c.with != with || c.kind != kind || c.rows != surface_.SampRows
        || c.cols != surface_.SampCols || c.tension != surface_.TensionA
        || c.beta1 != surface_.Beta1 || c.beta2 != surface_.Beta2 || !c.other)
        return true;
    std::size_t k = 0;
    for (int i = 0; i < surface_.NetRows; ++i)
        for (int j = 0; j < surface_.NetCols; ++j, ++k) {
            const Point3& p = surface_.Net[i][j];
            if (k >= c.net.size() || p.x != c.net[k].x || p.y != c.net[k].y || p.z != c.net[k].z)
                return true;
        }
    // Catches a net that has shrunk: if the copy holds 36 points and the first 16 match a net of
    // 16, k ends at 16 and the entry is stale.
    return k != c.net.size();
}

// Records the inputs and evaluates the scheme on a copy, leaving surface_ with its own scheme. The
// deviation is left to CurrentDeviation, as the six-up entries need none.
void ProbePage::Evaluate(CompareCache& c, SurfaceKind with, SurfaceKind kind)
{
    c.with = with;
    c.kind = kind;
    c.rows = surface_.SampRows;
    c.cols = surface_.SampCols;
    c.tension = surface_.TensionA;
    c.beta1 = surface_.Beta1;
    c.beta2 = surface_.Beta2;
    c.net.clear();
    for (int i = 0; i < surface_.NetRows; ++i)
        for (int j = 0; j < surface_.NetCols; ++j)
            c.net.push_back(surface_.Net[i][j]);
    c.other = EvaluatedCopy(surface_, with);
}

// Brings the comparison up to date and returns it, or null when no scheme is chosen, the surface
// has no scheme or grids, or the copy could not be made. The result belongs to cache_, and a later
// evaluation overwrites it.
const Deviation* ProbePage::CurrentDeviation()
{
    if (Compared() == kNoSurface || surface_.SurfKind == kNoSurface || !surface_.HasGrids())
        return nullptr;
    if (CompareStale(*cache_, Compared(), surface_.SurfKind)) {
        Evaluate(*cache_, Compared(), surface_.SurfKind);
        // An empty Deviation replaces the old figures when there is no copy to measure.
        cache_->deviation = cache_->other ? SchemeDeviation(surface_, surface_.SurfKind, Compared())
                                          : Deviation {};
    }
    return cache_->other ? &cache_->deviation : nullptr;
}

// The engines belong to sixUpCache_, so a pointer holds until its scheme is evaluated again;
// callers should fetch them anew rather than keep them. The kind is the index into the array, so
// the kinds in kSurfaceKinds must lie in 0 to 5. Without grids all six are null.
std::array<SurfaceEngine*, 6> ProbePage::SixUpSurfaces()
{
    std::array<SurfaceEngine*, 6> engines {};
    if (!surface_.HasGrids())
        return engines;
    for (const SurfaceKindTraits& traits : kSurfaceKinds) {
        auto& cache = sixUpCache_[traits.kind];
        if (!cache)
            cache = std::make_unique<CompareCache>();
        if (CompareStale(*cache, traits.kind, kNoSurface))
            Evaluate(*cache, traits.kind, kNoSurface);
        engines[traits.kind] = cache->other.get();
    }
    return engines;
}

bool ProbePage::SixUpShown() const
{
    return SixUp->isChecked();
}

const SurfaceEngine* ProbePage::ComparedSurface()
{
    // Going through CurrentDeviation evaluates a stale copy first, so the engine returned matches
    // the surface's present state.
    return CurrentDeviation() ? cache_->other.get() : nullptr;
}

void ProbePage::DrawOverlay(GlApi& gl, bool solid)
{
    if (const Deviation* deviation = CurrentDeviation()) {
        if (solid && DeviationColours->isChecked())
            DrawDeviationColours(gl, surface_, *deviation);
        // The copy exists here, since CurrentDeviation returns null without one.
        DrawComparedWire(gl, *cache_->other);
    }
    // The probe needs a scheme and a net but no sample grid, so it can be drawn where the
    // comparison above is left out.
    if (ProbeShown() && surface_.SurfKind != kNoSurface && surface_.Net) {
        const auto [u, v] = ShownParameters();
        DrawProbe(gl, surface_, u, v);
    }
    // CurrentDeviation may just have evaluated, so the labels are brought level with it. Refresh
    // emits no changed signal and so asks for no further drawing.
    Refresh();
}

QString ProbePage::InfoText() const
{
    if (!ProbeShown() || surface_.SurfKind == kNoSurface || !surface_.Net)
        return {};
    const auto [u, v] = ShownParameters();
    // Taken at the cut parameters, so the text describes the same point that DrawOverlay marks.
    const SurfaceFrame frame = SurfaceFrameAt(surface_, surface_.SurfKind, u, v);
    QString parameters = QStringLiteral("u %1 v %2").arg(Number(u), Number(v));
    if (surface_.SurfKind == kTriangularBezier)
        parameters += QStringLiteral(" w %1").arg(Number(1 - u - v));
    QString text = parameters
        + QStringLiteral("\nP %1\nN %2").arg(PointText(frame.point), PointText(frame.normal));
    // The exact curvatures of the scheme's piece there.
    if (const auto form = MakePartialsForm(surface_, surface_.SurfKind)) {
        // Where the form reports a degenerate point there are no curvatures to print, and a line
        // saying so takes their place. A scheme without a form ends the text after N.
        const Curvatures c = CurvaturesOf(form->At(u, v));
        text += c.degenerate ? QStringLiteral("\nno normal direction")
                             : QStringLiteral("\nK %1 H %2").arg(Number(c.K), Number(c.H));
    }
    return text;
}

// Evaluates nothing, so it is cheap enough for each keystroke and slider step; the figures are
// those of the last evaluation.
void ProbePage::Refresh()
{
    const bool triangle = surface_.SurfKind == kTriangularBezier;
    const auto [u, v] = ShownParameters();
    WLabel->setText(
        triangle ? QStringLiteral("w = 1 - u - v = %1").arg(Number(1 - u - v)) : QString());
    // An exact comparison is right here: ShownParameters returns v_ itself unless it cut it. After
    // a cut w comes out as exactly 0, since v is the same 1 - u that is subtracted.
    WLabel->setToolTip(triangle && v != v_
            ? QStringLiteral("v is cut to 1 - u = %1 on the triangle").arg(Number(v))
            : QString());
    const Deviation* deviation = Compared() == kNoSurface ? nullptr
        : cache_->other                                   ? &cache_->deviation
                                                          : nullptr;
    // Between choosing a scheme and evaluating it the cache still holds the previous one, whose
    // figures must not stand under the new name.
    if (!deviation || cache_->with != Compared()) {
        DeviationLabel->setText(
            Compared() == kNoSurface ? QString() : QStringLiteral("(shown with a surface)"));
        ColourBar->hide();
        return;
    }
    QString text = QStringLiteral("max D %1\nrms D %2")
                       .arg(QString::number(deviation->max, 'g', 6),
                           QString::number(deviation->rms, 'g', 6));
    // The count is left out when it is 0.
    if (deviation->beyond > 0)
        text += QStringLiteral("\n%1 beyond its edge").arg(deviation->beyond);
    DeviationLabel->setText(text);
    ColourBar->show();
}

} // namespace surfaces

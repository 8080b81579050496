// The commands behind the controls and menus. A command that changes what the
// surface is sets Recalc first; one that draws ends with DrawScene.
#include "app/form1.h"
#include "app/radio_group.h"
#include "app/tab_control.h"
#include "app/text_numbers.h"
#include "app/value_in_use_mark.h"
#include "app/window_questions.h"
#include "io/number_text.h"
#include "support/message_box.h"
#include "surfaces/parameter_rules.h"
#include "surfaces/surface_kinds.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace surfaces {

void TForm1::ChooseSurface(SurfaceKind kind)
{
    ChangeSurface(SetKind { kind });
    // A click on the marked button unchecks it: the marks follow the state.
    ShowState();
}

void TForm1::BezButClick()
{
    ChooseSurface(kBezier);
}

void TForm1::TriBezClick()
{
    ChooseSurface(kTriangularBezier);
}

void TForm1::CardClick()
{
    ChooseSurface(kCardinal);
}

void TForm1::Button2Click()
{
    ChooseSurface(kBetaSpline);
}

void TForm1::BSplineClick()
{
    ChooseSurface(kBSpline);
}

void TForm1::CoonsButtonClick()
{
    ChooseSurface(kCoons);
}

// The tension controls serve only the surface that uses the tension (the
// Cardinal one), the beta boxes only the one that uses the betas (the
// Beta-spline); disabled controls keep their values.
void TForm1::SetSurfKind(SurfaceKind kind)
{
    SurfKind = kind;
    const SurfaceKindTraits* traits = KindTraits(kind);
    const bool tension = traits && traits->usesTension;
    Panel2->setEnabled(tension);
    ScrollA->setEnabled(tension);
    const bool betas = traits && traits->usesBetas;
    Panel1->setEnabled(betas);
    Edit2->setEnabled(betas);
    Edit3->setEnabled(betas);
    ShowState();
}

// A new random net and a sample grid of the current density; the chosen
// surface is evaluated over them.
void TForm1::genClick()
{
    RebuildNet(std::nullopt);
}

// The net `surfaces export --seed N` builds with the same density.
void TForm1::GenerateFromSeedClick()
{
    const std::optional<QString> text = AskText(this,
        { QStringLiteral("Generate from seed"), QStringLiteral("Seed (0 to 4294967295):"),
            QString::number(Seed) });
    if (!text)
        return;
    const std::optional<std::uint32_t> seed = ReadSeed(text->trimmed().toStdString());
    if (!seed) {
        ShowMessageBox("\"" + text->toStdString()
                + "\" is not a seed: enter a whole number from 0 to 4294967295.",
            "SEED ERROR", MessageIcon::Exclamation);
        return;
    }
    RebuildNet(seed);
}

// The net CreateNet builds after SeedRandom (from the clock without a seed),
// with the density of the box, as one undo step.
void TForm1::RebuildNet(std::optional<std::uint32_t> seed)
{
    if (!seed) {
        NetData clock;
        clock.SeedRandom();
        seed = clock.Seed;
    }
    ChangeSurface(ReplaceNet { GeneratedNet(*seed), *seed, Density });
}

// "seed N" for a generated net; a net with moved points has no seed.
void TForm1::ShowSeed()
{
    ShowState();
}

void TForm1::vertexClick()
{
    DrawScene();
}

void TForm1::polyClick()
{
    DrawScene();
}

void TForm1::ModelClick()
{
    DrawScene();
}

void TForm1::ShaderClick()
{
    View().Gl().ShadeModel(Shader->itemIndex() == 0 ? GL_FLAT : GL_SMOOTH);
    DrawScene();
}

// The frame switches line smoothing when the box's state changes.
void TForm1::AntialiasClick()
{
    DrawScene();
}

// Runs on every change of the text. The density takes effect at the next
// Generate or Re-evaluate; until then the frame redraws the existing grid. A text that
// gives the fallback density is marked with the density in use.
void TForm1::Edit1Change()
{
    const std::optional<long long> value = TextToInteger(Edit1->text());
    Density = value ? DensityFromValue(*value) : kFallbackDensity;
    const bool textInUse = value && *value == Density;
    MarkValueInUse(Edit1, textInUse ? std::nullopt : std::optional(QString::number(Density)));
    DrawScene();
}

// A text that does not convert is ignored (Recalc stays set) and the box is
// marked with the beta1 still in use. A negative value puts "1" into the
// box, which runs this command again to draw; the outer run then draws
// nothing of its own.
void TForm1::Edit2Change()
{
    Recalc = true;
    const std::optional<double> value = TextToFiniteDouble(Edit2->text());
    const std::optional<float> beta = value ? Beta1FromValue(*value) : std::nullopt;
    MarkValueInUse(Edit2, beta ? std::nullopt : std::optional(FloatToShortestText(Beta1)));
    if (!beta)
        return;
    if (static_cast<float>(*value) < 0) {
        Edit2->setText(QStringLiteral("1"));
        return;
    }
    ChangeSurface(SetBeta1 { *beta }, kMergeBeta1);
}

// As for beta1, with "0" for a negative value; zero itself is kept.
void TForm1::Edit3Change()
{
    Recalc = true;
    const std::optional<double> value = TextToFiniteDouble(Edit3->text());
    const std::optional<float> beta = value ? Beta2FromValue(*value) : std::nullopt;
    MarkValueInUse(Edit3, beta ? std::nullopt : std::optional(FloatToShortestText(Beta2)));
    if (!beta)
        return;
    if (static_cast<float>(*value) < 0) {
        Edit3->setText(QStringLiteral("0"));
        return;
    }
    ChangeSurface(SetBeta2 { *beta }, kMergeBeta2);
}

// Position 0..100 gives a = position / 100 as a float; the box shows that
// float to 15 significant digits (51 shows 0.509999990463257).
void TForm1::ScrollAChange()
{
    ChangeSurface(SetTension { static_cast<float>(ScrollA->value() * 0.01) }, kMergeTension);
}

// Tab 0 shows the Surface page, 1 the Func page, 2 the OpenGL page.
void TForm1::TabChange()
{
    const int index = Tab->currentIndex();
    const std::pair<QFrame*, int> pages[] = { { Surface, 0 }, { OpenGL, 2 }, { Func, 1 } };
    for (const auto& [page, tab] : pages) {
        page->setVisible(tab == index);
        page->setEnabled(tab == index);
    }
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::About1Click()
{
    ShowMessageBox(AboutText().toStdString(),
        QGuiApplication::applicationDisplayName().toStdString(), MessageIcon::None);
}

} // namespace surfaces

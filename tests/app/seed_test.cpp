#include "form_fixtures.h"
#include "io/surface_export.h"
#include "question_answers.h"

#include <cstdlib>
#include <ctime>

namespace surfaces {

namespace {

class Seeds : public RecordedForm {
protected:
    QuestionAnswers answers;
};

TEST_F(Seeds, TheInfoPanelShowsTheSeedBesideTheDensityBox)
{
    EXPECT_EQ(form->SeedLabel->text(), QStringLiteral("36 x 36 samples, seed %1").arg(form->Seed));
    EXPECT_EQ(form->SeedLabel->parentWidget(), form->Infopanel);
    EXPECT_GT(form->SeedLabel->x(), form->Edit1->geometry().right());
    EXPECT_FALSE(form->SeedLabel->geometry().intersects(form->Label2->geometry()));
}

TEST_F(Seeds, GenerateSeedsFromTheClockAndShowsTheSeed)
{
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    form->genClick();
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));
    EXPECT_GE(form->Seed, before);
    EXPECT_LE(form->Seed, after);
    EXPECT_TRUE(form->SeedLabel->text().endsWith(QStringLiteral(", seed %1").arg(form->Seed)));
}

// The window's net against the one `surfaces export --seed N` builds: the
// core seeded with N, then a 6 x 6 net at the density.
TEST_F(Seeds, GenerateFromSeedBuildsTheNetOfTheExportWithThatSeed)
{
    const struct {
        SurfaceKind kind;
        const char* density;
        std::uint32_t seed;
    } cases[] = {
        { kCardinal, "36", 1766400123u },
        { kTriangularBezier, "20", 0u },
        { kCoons, "7", 4294967295u },
    };
    for (const auto& c : cases) {
        // Given a surface on show and a density typed in
        form->SetSurfKind(c.kind);
        form->Edit1->setText(QString::fromLatin1(c.density));
        answers.textQuestions.clear();
        Forget();

        // When the seed is entered
        answers.textAnswer = QString::number(c.seed);
        form->GenerateFromSeed1->trigger();

        // Then the dialog offered the old seed, and one frame shows the new net
        ASSERT_EQ(answers.textQuestions.size(), 1u);
        EXPECT_EQ(Frames(), 1);
        EXPECT_FALSE(form->Recalc);
        EXPECT_EQ(form->Seed, c.seed);
        EXPECT_TRUE(form->SeedLabel->text().endsWith(QStringLiteral(", seed %1").arg(c.seed)));

        // and its net and samples are those of the export, to the bit
        SurfaceEngine oracle;
        oracle.Density = std::atoi(c.density);
        oracle.SeedRandom(c.seed);
        ASSERT_EQ(oracle.CreateNet(6, 6), 0);
        oracle.SurfKind = c.kind;
        ASSERT_TRUE(oracle.EvaluateSurface());
        EXPECT_EQ(FormatSurfaceCsv(*form), FormatSurfaceCsv(oracle)) << c.seed;
        EXPECT_EQ(form->SampRows, oracle.SampRows);
    }
}

TEST_F(Seeds, AnythingButASeedIsRefusedWithAMessage)
{
    form->BezButClick();
    const std::uint32_t seed = form->Seed;
    const double firstHeight = form->Net[0][0].z;
    for (const char* text : { "-1", "4294967296", "12a", "", "1.5" }) {
        messages.shown.clear();
        Forget();
        answers.textAnswer = QString::fromLatin1(text);
        form->GenerateFromSeed1->trigger();
        ASSERT_EQ(messages.shown.size(), 1u) << text;
        EXPECT_NE(messages.shown[0].text.find("0 to 4294967295"), std::string::npos);
        EXPECT_EQ(form->Seed, seed) << text;
        EXPECT_EQ(form->Net[0][0].z, firstHeight) << text;
        EXPECT_EQ(Frames(), 0) << text;
    }

    // Cancelling changes nothing and says nothing.
    messages.shown.clear();
    answers.textAnswer = std::nullopt;
    form->GenerateFromSeed1->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form->Seed, seed);
    EXPECT_EQ(Frames(), 0);
}

} // namespace

} // namespace surfaces

#include "app/radio_group.h"
#include "app/tab_control.h"
#include "cad/surface_file.h"
#include "form_fixtures.h"
#include "io/surface_export.h"
#include "question_answers.h"
#include "surfaces/grid_normals.h"
#include "view_pixels.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <sys/resource.h>

namespace surfaces {

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The names in a folder, hidden ones included.
QStringList Names(const QTemporaryDir& folder)
{
    return QDir(folder.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class SaveFiles : public RecordedForm {
protected:
    QString At(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    void Answer(const QString& path, const QString& filter = {})
    {
        answers.fileAnswer = SaveFileAnswer { path, filter };
    }

    QuestionAnswers answers;
    QTemporaryDir folder;
};

TEST_F(SaveFiles, BeforeASurfaceThereIsNothingToSave)
{
    for (QAction* action : { form->ExportSurface1, form->SavePicture1 }) {
        messages.shown.clear();
        Answer(At("out"));
        action->trigger();
        EXPECT_TRUE(answers.fileQuestions.empty()) << action->text().toStdString();
        ASSERT_EQ(messages.shown.size(), 1u) << action->text().toStdString();
        EXPECT_NE(messages.shown[0].text.find("no surface"), std::string::npos);
        EXPECT_EQ(Frames(), 0);
    }
    EXPECT_TRUE(Names(folder).isEmpty());
}

// The "o surface" part of an OBJ file: its v and vn lines as points, and
// its face lines.
struct ObjSurface {
    std::vector<Point3> vertices;
    std::vector<Point3> normals;
    std::vector<std::string> faces;
};

ObjSurface ReadObjSurface(const std::string& text)
{
    ObjSurface obj;
    std::istringstream lines(text);
    std::string line;
    bool inSurface = false;
    while (std::getline(lines, line)) {
        if (line.rfind("o ", 0) == 0)
            inSurface = line == "o surface";
        if (!inSurface)
            continue;
        std::istringstream words(line);
        std::string keyword, x, y, z;
        words >> keyword >> x >> y >> z;
        const auto point = [&] {
            return Point3(std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr),
                std::strtod(z.c_str(), nullptr));
        };
        if (keyword == "v")
            obj.vertices.push_back(point());
        else if (keyword == "vn")
            obj.normals.push_back(point());
        else if (keyword == "f")
            obj.faces.push_back(line);
    }
    return obj;
}

void ExpectSameBits(const Point3& actual, const Point3& expected, const std::string& where)
{
    EXPECT_EQ(actual.x, expected.x) << where;
    EXPECT_EQ(actual.y, expected.y) << where;
    EXPECT_EQ(actual.z, expected.z) << where;
}

TEST_F(SaveFiles, ExportedObjReadsBackToTheSamplesAndTheirNormals)
{
    for (void (TForm1::*choose)() : { &TForm1::CoonsButtonClick, &TForm1::TriBezClick }) {
        // Given a surface on show
        (form.get()->*choose)();
        answers.fileQuestions.clear();
        Answer(At("surface.obj"));

        // When it is exported under the proposed OBJ type
        form->ExportSurface1->trigger();

        // Then the dialog proposed a name with the kind and the seed, the
        // second time in the folder saved to the first time
        ASSERT_EQ(answers.fileQuestions.size(), 1u);
        const SaveFileQuestion& asked = answers.fileQuestions[0];
        const QString kind = form->SurfKind == kCoons ? "coons" : "triangular";
        const QString name = QStringLiteral("%1-seed%2.obj").arg(kind).arg(form->Seed);
        EXPECT_EQ(asked.proposedName, form->SurfKind == kCoons ? name : folder.filePath(name));
        ASSERT_EQ(asked.filters.size(), static_cast<qsizetype>(kExportFormats.size()));
        EXPECT_EQ(asked.filters.front(), "OBJ mesh with normals (*.obj)");
        EXPECT_TRUE(messages.shown.empty());

        // and every written sample comes back bit for bit, with its normal
        const ObjSurface obj = ReadObjSurface(ReadAll(At("surface.obj")).toStdString());
        const std::vector<Point3> normals = SampleNormals(form->Samp, form->Layout());
        std::size_t next = 0;
        for (int l = 0; l < form->SampRows; ++l)
            for (int k = 0; k < form->SampCols; ++k) {
                if (!form->Layout().Contains(l, k))
                    continue;
                ASSERT_LT(next, obj.vertices.size());
                ASSERT_LT(next, obj.normals.size());
                const std::string where = std::to_string(l) + "," + std::to_string(k);
                ExpectSameBits(obj.vertices[next], form->Samp[l][k], where);
                ExpectSameBits(obj.normals[next], normals[l * form->SampCols + k], where);
                ++next;
            }
        EXPECT_EQ(obj.vertices.size(), next);
        EXPECT_EQ(obj.normals.size(), next);
        // 35 x 35 quads, or as many triangles in the triangle
        EXPECT_EQ(obj.faces.size(), 35u * 35u);
        EXPECT_EQ(obj.faces.front(),
            form->Layout().triangular ? "f 1//1 37//37 2//2" : "f 1//1 37//37 38//38 2//2");
    }
}

TEST_F(SaveFiles, TheExtensionOrElseTheChosenTypeDecidesTheFormat)
{
    form->BSplineClick();
    const auto File = [&](ExportFormat format) {
        std::string failure;
        return FormatSurfaceFile(*form, format, ObjNormals::kPerSample, failure).value().bytes;
    };
    const std::string csv = FormatSurfaceCsv(*form);
    const std::string obj = FormatSurfaceObj(*form, ObjNormals::kPerSample);
    const struct {
        const char* name;
        const char* filter;
        std::string expected;
    } cases[] = {
        { "points", "CSV points (*.csv)", csv },
        { "mesh", "OBJ mesh with normals (*.obj)", obj },
        { "points.CSV", "OBJ mesh with normals (*.obj)", csv },
        { "mesh.obj", "CSV points (*.csv)", obj },
        { "mesh.Stl", "OBJ mesh with normals (*.obj)", File(ExportFormat::kStl) },
        { "mesh", "STL mesh, binary (*.stl)", File(ExportFormat::kStl) },
        { "mesh", "PLY mesh with normals (*.ply)", File(ExportFormat::kPly) },
        { "mesh.glb", "CSV points (*.csv)", File(ExportFormat::kGlb) },
    };
    for (const auto& c : cases) {
        Answer(At(c.name), c.filter);
        form->ExportSurface1->trigger();
        EXPECT_EQ(ReadAll(At(c.name)).toStdString(), c.expected) << c.name << " " << c.filter;
    }
    // The exact surfaces carry the time they were written: their first words.
    const struct {
        const char* name;
        const char* filter;
        const char* head;
    } exact[] = {
        { "part.stp", "OBJ mesh with normals (*.obj)", "ISO-10303-21;" },
        { "part", "STEP exact B-spline surface (*.step *.stp)", "ISO-10303-21;" },
        { "part.IGS", "CSV points (*.csv)", "surfaces export: kind bspline" },
        { "part", "IGES exact B-spline surface (*.iges *.igs)", "surfaces export: kind bspline" },
    };
    for (const auto& c : exact) {
        Answer(At(c.name), c.filter);
        form->ExportSurface1->trigger();
        EXPECT_TRUE(ReadAll(At(c.name)).startsWith(c.head)) << c.name << " " << c.filter;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SaveFiles, CancellingWritesNothing)
{
    form->BezButClick();
    answers.fileAnswer = std::nullopt;
    for (QAction* action : { form->ExportSurface1, form->SavePicture1 })
        action->trigger();
    EXPECT_EQ(answers.fileQuestions.size(), 2u);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Names(folder).isEmpty());
}

// Tests run as root, so permissions cannot make a folder unwritable; a
// missing folder and a directory in the way can.
TEST_F(SaveFiles, AFailedSaveLeavesNoFileAndSaysWhereAndWhy)
{
    form->BezButClick();
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        { At("missing/out.obj"), "No such file or directory" },
        { At("taken"), "Is a directory" },
    };
    for (const auto& c : cases)
        for (QAction* action : { form->ExportSurface1, form->SavePicture1 }) {
            messages.shown.clear();
            Answer(c.path);
            action->trigger();
            ASSERT_EQ(messages.shown.size(), 1u) << c.reason;
            const ShownMessage& shown = messages.shown[0];
            EXPECT_NE(shown.text.find(c.path.toStdString()), std::string::npos) << shown.text;
            EXPECT_NE(shown.text.find(c.reason), std::string::npos) << shown.text;
            EXPECT_EQ(shown.icon, MessageIcon::Exclamation);
            EXPECT_EQ(Names(folder), QStringList { "taken" });
            EXPECT_TRUE(QDir(At("taken")).isEmpty());
        }
}

TEST_F(SaveFiles, AFailedWriteLeavesTheExistingFileAsItWas)
{
    // Given an existing file and a file size limit below the export's size
    form->BezButClick();
    WriteAll(At("keep.obj"), "old contents\n");
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN); // fail with EFBIG instead
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    // When the surface is exported over it
    Answer(At("keep.obj"));
    form->ExportSurface1->trigger();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    // Then the old file is intact, no temporary is left and the user is told
    EXPECT_EQ(ReadAll(At("keep.obj")), "old contents\n");
    EXPECT_EQ(Names(folder), QStringList { "keep.obj" });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("File too large"), std::string::npos);
}

TEST_F(SaveFiles, AChangePendingInTheViewIsEvaluatedBeforeTheExport)
{
    // Given the Beta-spline surface and a beta1 box whose text does not
    // convert, which leaves the change pending
    form->Button2Click();
    form->Edit2->setText("3");
    form->Edit2->setText("x");
    ASSERT_TRUE(form->Recalc);
    Forget();

    // When the surface is exported
    Answer(At("pending.csv"));
    form->ExportSurface1->trigger();

    // Then the view was brought up to date first, and the file matches it
    EXPECT_EQ(Frames(), 1);
    EXPECT_FALSE(form->Recalc);
    EXPECT_EQ(ReadAll(At("pending.csv")).toStdString(), FormatSurfaceCsv(*form));
}

// The real view: the saved picture against what the screen shows.
class SavePicture : public ShownForm {
protected:
    QuestionAnswers answers;
    QTemporaryDir folder;
};

// Pixels whose channels all lie within this of the screen's.
constexpr int kChannelTolerance = 24;
// Share of the view's pixels that must match the screen.
constexpr double kMatchingShare = 0.998;

bool Close(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= kChannelTolerance
        && std::abs(a.green() - b.green()) <= kChannelTolerance
        && std::abs(a.blue() - b.blue()) <= kChannelTolerance;
}

TEST_F(SavePicture, ShowsTheViewAsItIsOnScreenTurnedAndZoomed)
{
    // Given the solid Bezier surface turned and zoomed by the mouse
    QTest::mouseClick(form->BezBut, Qt::LeftButton);
    QTest::mouseClick(form->Tab->tabButton(2), Qt::LeftButton);
    form->Model->item(2)->click();
    ASSERT_EQ(form->Frame().Options.Model, kSolidModel);
    QTest::mouseClick(form->RotBut, Qt::LeftButton);
    ViewWindow* view = form->PerspectiveWindow;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, { 100, 100 });
    QTest::mouseMove(view, { 160, 140 });
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, { 160, 140 });
    form->PerspectiveMouseWheel(240);
    const QImage screen = GrabView(*form).convertToFormat(QImage::Format_RGB32);

    // When the picture is saved
    const QString path = folder.filePath("view.png");
    answers.fileAnswer = SaveFileAnswer { path, {} };
    form->SavePicture1->trigger();

    // Then it is a PNG of the view's size showing what the screen shows
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_EQ(answers.fileQuestions.at(0).proposedName,
        QStringLiteral("bezier-seed%1.png").arg(form->Seed));
    QImage picture;
    ASSERT_TRUE(picture.load(path, "PNG"));
    ASSERT_EQ(picture.size(), screen.size());
    EXPECT_GT(CountPixels(picture, Yellow), 5000);
    int matching = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            matching += Close(picture.pixelColor(x, y), screen.pixelColor(x, y)) ? 1 : 0;
    EXPECT_GE(matching, kMatchingShare * screen.width() * screen.height());

    // and the view still draws on screen afterwards
    form->DrawScene();
    EXPECT_GT(CountPixels(GrabView(*form), Yellow), 5000);
}

} // namespace

} // namespace surfaces

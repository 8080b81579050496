/*
 * Runs the command line inside the test process, with string streams for its output, and checks
 * what analyse and the --analysis option of export print. RunWords supplies the status and both
 * texts; for CSV, Fields and Read turn a line into numbers. The checks rest on relations between
 * printed values, such as K = k1 k2, and on the number of joint lines of each scheme, so no stored
 * output has to be kept up to date.
 */
#include "cli/command_line.h"
#include "export_fixtures.h"
#include "surfaces/curvature.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace surfaces {

namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// The words leave out the program's name, so the first one is the command.
CommandRun RunWords(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = RunCommandLine(args, out, err);
    return { status, out.str(), err.str() };
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    // getline yields nothing after a final comma, so that empty field is added by hand: "a,,b,"
    // gives four fields, the second and fourth empty. Without this, a line with an empty last
    // column would come out one field short.
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

double Read(const std::string& text)
{
    // from_chars leaves value alone when the text is empty or no number, so such a field reads as
    // NaN and fails the comparisons. It expects a decimal point in any locale.
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The table names every interior joint line with the continuity it reaches.
TEST(AnalyseCommand, TablePrintsEveryJointLine)
{
    // joints counts the u and v lines together. The space before each continuity keeps it from
    // matching the end of a longer word.
    const struct {
        std::vector<std::string> args;
        int joints;
        std::string reached;
    } cases[] = {
        { { "analyse", "--surface", "cardinal", "--seed", "7" }, 8, " C1" },
        { { "analyse", "--surface", "bspline", "--seed", "7", "--density", "99" }, 4, " C2" },
        { { "analyse", "--surface", "beta", "--seed", "7", "--beta1", "2" }, 8, " G2" },
        { { "analyse", "--surface", "bezier", "--seed", "7" }, 0, "" },
    };
    for (const auto& c : cases) {
        const CommandRun run = RunWords(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        int lines = 0;
        for (const std::string& line : SplitLines(run.out)) {
            // A joint line is known by its start, "u " or "v ". The size is tested first so that
            // both characters exist.
            if (line.size() > 2 && (line[0] == 'u' || line[0] == 'v') && line[1] == ' ') {
                ++lines;
                EXPECT_NE(line.find(c.reached), std::string::npos) << line;
            }
        }
        EXPECT_EQ(lines, c.joints) << run.out;
        // Without joints the loop above has checked nothing, so the output has to say why there
        // are none.
        if (c.joints == 0) {
            EXPECT_NE(run.out.find("one polynomial piece"), std::string::npos);
        }
    }
}

TEST(AnalyseCommand, JsonIsOneDocumentWithEveryJoint)
{
    // At tension 0 the Cardinal's tangents vanish at the joints. The derivatives still agree,
    // which gives C1, but there is no tangent plane to compare, so g1 is false and degenerate
    // points are counted.
    const CommandRun run = RunWords({ "analyse", "--surface", "cardinal", "--seed", "3",
        "--tension", "0", "--format", "json" });
    ASSERT_EQ(run.status, 0) << run.err;
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    // fromJson also reports text behind the document as an error, so nothing else may be printed
    // to standard output.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const QJsonObject root = document.object();
    EXPECT_EQ(root["surface"].toString(), "cardinal");
    EXPECT_EQ(root["seed"].toInt(), 3);
    EXPECT_EQ(root["parameters"].toObject()["tension"].toDouble(), 0);
    const QJsonArray joints = root["joints"].toArray();
    // Asserted before the loop, which would pass on an empty array without checking anything.
    ASSERT_EQ(joints.size(), 8);
    for (const QJsonValue& value : joints) {
        const QJsonObject joint = value.toObject();
        EXPECT_EQ(joint["continuity"].toString(), "C1");
        EXPECT_EQ(joint["cross_tangent"].toDouble(), 0);
        EXPECT_FALSE(joint["g1"].toBool());
        EXPECT_GT(joint["degenerate_points"].toInt(), 0);
    }
}

TEST(AnalyseCommand, BadWordsEndWithStatusTwo)
{
    // An unknown format, a missing surface, and a word after --analysis, which takes no value.
    for (const std::vector<std::string>& args :
        { std::vector<std::string> { "analyse", "--surface", "bspline", "--format", "xml" },
            { "analyse" }, { "export", "--surface", "bezier", "--analysis", "on" } }) {
        const CommandRun run = RunWords(args);
        EXPECT_EQ(run.status, 2);
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(run.err.rfind("surfaces: ", 0), 0u) << run.err;
    }
}

// Every sample line carries a unit normal and curvatures with K = k1 k2,
// H = (k1 + k2) / 2 and k1 >= k2; the net's lines leave them empty.
TEST(ExportAnalysis, CsvAddsNormalAndCurvatureColumns)
{
    for (const char* kind : { "bezier", "triangular", "cardinal", "beta", "bspline", "coons" }) {
        const CommandRun run
            = RunWords({ "export", "--surface", kind, "--seed", "11", "--analysis" });
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = SplitLines(run.out);
        ASSERT_FALSE(lines.empty());
        // The field numbers below follow this header: 6 to 8 are the normal, 9 to 12 are K, H, k1
        // and k2, and 13 is degenerate.
        EXPECT_EQ(lines[0], "grid,row,col,x,y,z,nx,ny,nz,K,H,k1,k2,degenerate");
        int samples = 0;
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const std::vector<std::string> f = Fields(lines[k]);
            ASSERT_EQ(f.size(), 14u) << lines[k];
            if (f[0] == "net") {
                EXPECT_TRUE(f[6].empty() && f[13].empty()) << lines[k];
                continue;
            }
            ++samples;
            const double nx = Read(f[6]), ny = Read(f[7]), nz = Read(f[8]);
            const double K = Read(f[9]), H = Read(f[10]), k1 = Read(f[11]), k2 = Read(f[12]);
            EXPECT_NEAR(nx * nx + ny * ny + nz * nz, 1, 1e-12);
            // The tolerance grows with the value: 1e-9 near zero, 1e-7 for a K of 99.
            EXPECT_NEAR(K, k1 * k2, 1e-9 * (1 + std::fabs(K)));
            EXPECT_NEAR(H, (k1 + k2) / 2, 1e-9 * (1 + std::fabs(H)));
            EXPECT_GE(k1, k2);
        }
        // Makes sure the loop really saw samples, since a file of net lines alone would pass all
        // checks above.
        EXPECT_GT(samples, 600) << kind;
    }
}

TEST(ExportAnalysis, ObjNormalsAreTheExactOnes)
{
    const CommandRun plain
        = RunWords({ "export", "--surface", "bspline", "--seed", "11", "--format", "obj" });
    const CommandRun exact = RunWords(
        { "export", "--surface", "bspline", "--seed", "11", "--format", "obj", "--analysis" });
    ASSERT_EQ(exact.status, 0) << exact.err;
    int vertices = 0;
    int normals = 0;
    bool facesNameNormals = false;
    for (const std::string& line : SplitLines(exact.out)) {
        // Stops at the control net, so that only the surface's own vertices and normals are
        // counted.
        if (line.rfind("o control_net", 0) == 0)
            break;
        // Each comparison adds 0 or 1. The space in "v " keeps normals, which start with "vn ",
        // out of the vertex count.
        vertices += line.rfind("v ", 0) == 0;
        normals += line.rfind("vn ", 0) == 0;
        // In OBJ, "a//b" names a vertex and a normal without a texture coordinate.
        facesNameNormals |= line.rfind("f ", 0) == 0 && line.find("//") != std::string::npos;
    }
    EXPECT_EQ(normals, vertices);
    EXPECT_TRUE(facesNameNormals);
    // Without --analysis there are no normals at all, so the ones counted above come from the
    // option.
    EXPECT_EQ(plain.out.find("vn "), std::string::npos);
}

} // namespace

} // namespace surfaces

#include "cli/command_line.h"
#include "export_fixtures.h"
#include "io/surface_export.h"
#include "surfaces/surface_kinds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace surfaces {

namespace {

// One export run: a kind and the words after --surface KIND, all with a seed
// so the oracle can build the same net.
struct ExportCase {
    SurfaceKind kind;
    std::uint32_t seed;
    std::vector<std::string> words;
    ExportOptions options; // what those words mean, for the oracle
};

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << SurfaceKindName(c.kind) << " seed " << c.seed << testing::PrintToString(c.words);
}

std::vector<ExportCase> AllExportCases()
{
    std::vector<ExportCase> cases;
    for (int kind = kBezier; kind <= kCoons; ++kind) {
        const auto surfaceKind = static_cast<SurfaceKind>(kind);
        ExportOptions defaults;
        defaults.kind = surfaceKind;
        cases.emplace_back(surfaceKind, 12345u, std::vector<std::string>(), defaults);

        ExportOptions custom = defaults;
        custom.density = 7;
        custom.beta1 = 0.7f;
        custom.beta2 = 3.0f;
        custom.tension = 0.3f;
        cases.push_back({ surfaceKind, 4000000000u,
            { "--density", "7", "--beta1", "0.7", "--beta2", "3", "--tension", "0.3" }, custom });
    }
    return cases;
}

std::string RunExportText(const ExportCase& c, const char* format)
{
    std::vector<std::string> args = { "export", "--surface", std::string(SurfaceKindName(c.kind)),
        "--seed", std::to_string(c.seed), "--format", format };
    args.insert(args.end(), c.words.begin(), c.words.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(args, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    return out.str();
}

// The samples the oracle's evaluator wrote, row-major, as (row, col).
std::vector<std::pair<int, int>> WrittenSamples(const SurfaceEngine& oracle)
{
    std::vector<std::pair<int, int>> written;
    for (int l = 0; l < oracle.SampRows; ++l) {
        for (int k = 0; k < oracle.SampCols; ++k) {
            if (IsWritten(oracle.Samp[l][k]))
                written.emplace_back(l, k);
        }
    }
    return written;
}

class ExportEveryKind : public testing::TestWithParam<ExportCase> {
protected:
    void SetUp() override { EvaluateDirectly(oracle_, GetParam().options, GetParam().seed); }
    SurfaceEngine oracle_;
};

std::string CaseName(const testing::TestParamInfo<ExportCase>& info)
{
    return std::string(SurfaceKindName(info.param.kind))
        + (info.param.words.empty() ? "_defaults" : "_custom");
}

} // namespace

TEST_P(ExportEveryKind, CsvReadsBackToTheEvaluatorsDoublesBitForBit)
{
    // Given the export of a seeded surface
    const std::string csv = RunExportText(GetParam(), "csv");

    // When it is read back
    const std::vector<CsvPoint> points = ReadCsvPoints(csv);

    // Then the header, the net and exactly the written samples come in row-major order
    ASSERT_EQ(SplitLines(csv).at(0), "grid,row,col,x,y,z");
    const auto written = WrittenSamples(oracle_);
    ASSERT_EQ(points.size(), 36 + written.size());
    for (int n = 0; n < 36; ++n) {
        const CsvPoint& p = points[n];
        EXPECT_EQ(p.grid, "net");
        EXPECT_EQ(p.row, n / 6);
        EXPECT_EQ(p.col, n % 6);
        EXPECT_TRUE(SameBits(oracle_.Net[n / 6][n % 6], p.x, p.y, p.z)) << "net point " << n;
    }
    for (std::size_t n = 0; n < written.size(); ++n) {
        const CsvPoint& p = points[36 + n];
        const auto [l, k] = written[n];
        EXPECT_EQ(p.grid, "samp");
        ASSERT_EQ(p.row, l);
        ASSERT_EQ(p.col, k);
        EXPECT_TRUE(SameBits(oracle_.Samp[l][k], p.x, p.y, p.z)) << "sample " << l << ", " << k;
    }
}

TEST_P(ExportEveryKind, ObjHoldsTheSamplesAsAFaceMeshAndTheNetAsPolylines)
{
    // Given the OBJ export of a seeded surface
    const std::vector<std::string> lines = SplitLines(RunExportText(GetParam(), "obj"));
    const auto written = WrittenSamples(oracle_);
    const int surfaceVertices = static_cast<int>(written.size());

    // When its lines are sorted by keyword and object
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> objects;
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::vector<int>> faces, polylines;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::istringstream fields(lines[n]);
        std::string keyword;
        fields >> keyword;
        if (keyword == "o") {
            objects.emplace_back();
            fields >> objects.back();
        } else if (keyword == "v") {
            std::string x, y, z;
            fields >> x >> y >> z;
            std::array<double, 3> v {};
            std::from_chars(x.data(), x.data() + x.size(), v[0]);
            std::from_chars(y.data(), y.data() + y.size(), v[1]);
            std::from_chars(z.data(), z.data() + z.size(), v[2]);
            vertices.push_back(v);
        } else if (keyword == "f" || keyword == "l") {
            auto& list = keyword == "f" ? faces : polylines;
            list.emplace_back();
            for (int index; fields >> index;)
                list.back().push_back(index);
        } else {
            ADD_FAILURE() << "unexpected line " << n << ": " << lines[n];
        }
    }

    // Then one comment names the run
    const std::string& comment = lines[0];
    EXPECT_EQ(comment.rfind("# ", 0), 0u);
    const std::string kindName(SurfaceKindName(GetParam().kind));
    for (const std::string& part : { "kind " + kindName, "seed " + std::to_string(GetParam().seed),
             std::string("beta1 "), std::string("beta2 "), std::string("tension ") })
        EXPECT_NE(comment.find(part), std::string::npos) << comment;

    // the two objects hold the written samples and then the net, bit for bit
    EXPECT_EQ(objects, (std::vector<std::string> { "surface", "control_net" }));
    ASSERT_EQ(vertices.size(), written.size() + 36);
    for (int n = 0; n < surfaceVertices; ++n) {
        const auto [l, k] = written[n];
        const auto& v = vertices[n];
        EXPECT_TRUE(SameBits(oracle_.Samp[l][k], v[0], v[1], v[2])) << "vertex " << n + 1;
    }
    for (int n = 0; n < 36; ++n) {
        const auto& v = vertices[surfaceVertices + n];
        EXPECT_TRUE(SameBits(oracle_.Net[n / 6][n % 6], v[0], v[1], v[2])) << "net vertex " << n;
    }

    // the faces tile the written samples' (row, col) domain with unit cells
    // (quads) or half cells (triangles), counter-clockwise, using every vertex
    const bool triangular = GetParam().kind == kTriangularBezier;
    const std::size_t corners = triangular ? 3 : 4;
    double area = 0;
    std::set<int> used;
    for (const auto& face : faces) {
        ASSERT_EQ(face.size(), corners);
        double twiceArea = 0;
        for (std::size_t c = 0; c < face.size(); ++c) {
            ASSERT_GE(face[c], 1);
            ASSERT_LE(face[c], surfaceVertices);
            used.insert(face[c]);
            const auto [l0, k0] = written[face[c] - 1];
            const auto [l1, k1] = written[face[(c + 1) % face.size()] - 1];
            EXPECT_LE(std::abs(l1 - l0) + std::abs(k1 - k0), 2);
            twiceArea += static_cast<double>(l0) * k1 - static_cast<double>(l1) * k0;
        }
        EXPECT_EQ(twiceArea, triangular ? 1.0 : 2.0);
        area += twiceArea / 2;
    }
    const double cells = static_cast<double>(oracle_.SampRows - 1) * (oracle_.SampCols - 1);
    EXPECT_EQ(area, triangular ? cells / 2 : cells);
    EXPECT_EQ(used.size(), written.size());

    // the net's polylines join exactly the 60 pairs of neighbouring net points
    std::set<std::pair<int, int>> segments;
    for (const auto& line : polylines) {
        for (std::size_t c = 0; c + 1 < line.size(); ++c) {
            const int a = line[c] - surfaceVertices - 1, b = line[c + 1] - surfaceVertices - 1;
            ASSERT_TRUE(a >= 0 && a < 36 && b >= 0 && b < 36) << line[c] << ", " << line[c + 1];
            const bool neighbours
                = (a / 6 == b / 6 && std::abs(a - b) == 1) || std::abs(a - b) == 6;
            EXPECT_TRUE(neighbours) << a << ", " << b;
            segments.insert(std::minmax(a, b));
        }
    }
    EXPECT_EQ(segments.size(), 60u);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ExportEveryKind, testing::ValuesIn(AllExportCases()), CaseName);

TEST(FormatSurfaceObj, CommentGivesTheStoredParametersInShortestFloatForm)
{
    // Given a surface with a zero beta1 replaced as the viewer does
    ExportOptions options;
    options.kind = kBetaSpline;
    options.beta1 = 1e-13f;
    options.beta2 = 0.25f;
    options.tension = 0.51f;
    SurfaceEngine engine;
    EvaluateDirectly(engine, options, 99);

    // When it is formatted as OBJ
    const std::string comment = SplitLines(FormatSurfaceObj(engine)).at(0);

    // Then the comment shows the floats, not their widened doubles
    EXPECT_EQ(comment,
        "# surfaces export: kind beta, seed 99, density 36 (36 x 36 samples), "
        "beta1 1e-13, beta2 0.25, tension 0.51");
}

} // namespace surfaces

/*
 * Encodes evaluated surfaces as PLY, GLB and STL, then decodes the bytes with the small parsers
 * below and compares the result with the surface. The expectation comes straight from the engine's
 * samples and from SampleNormals, narrowed to float because that is what the files hold. PLY and
 * GLB both index a shared vertex list and go through the same comparison. STL repeats the corners
 * in its facets, so its test looks them up among the samples instead. An engine must have been
 * evaluated before its mesh or its expectation is taken.
 */
#include "io/mesh_export.h"
#include "surfaces/grid_normals.h"
#include "surfaces/surface_kinds.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace surfaces {

namespace {

// Small readers of our own for the three formats, independent of assimp.

template <typename T> T Read(const std::string& bytes, std::size_t at)
{
    // Zero stands in when the read would pass the end, so a truncated file gives zero counts and
    // coordinates instead of an out-of-range access.
    T value {};
    // The copy goes through memcpy because offsets need not be aligned: the second STL facet
    // starts at byte 134, which is no multiple of 4. Bytes are taken in the host's order, so a
    // little-endian host is assumed.
    if (at + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

// Single precision on purpose: positions are compared exactly with what the file stores.
struct Vec3f {
    float x, y, z;
};

Vec3f ReadVec3(const std::string& bytes, std::size_t at)
{
    return { Read<float>(bytes, at), Read<float>(bytes, at + 4), Read<float>(bytes, at + 8) };
}

// What a file says of the mesh; empty fields where a format has none.
struct MeshRead {
    std::vector<Vec3f> positions;
    std::vector<Vec3f> normals;
    // Indices into positions, three per triangle, in the order the file turns them.
    std::vector<std::array<unsigned, 3>> triangles;
    std::vector<std::array<Vec3f, 3>> facets; // STL: the corners of each facet
    // Parallel to facets: entry f belongs to facet f.
    std::vector<Vec3f> facetNormals;
    // In header order, which is also the column order of the vertex lines.
    std::vector<std::string> plyProperties;
    // Filled only when the header names a red property, then one entry per vertex.
    std::vector<std::array<int, 3>> plyColours;
};

// Binary STL: an 80-byte header, the facet count, 50 bytes per facet.
MeshRead ReadStl(const std::string& bytes)
{
    MeshRead mesh;
    // Zero for a file shorter than 84 bytes, so the loop is skipped and the caller's size check
    // reports it.
    const auto count = Read<std::uint32_t>(bytes, 80);
    for (std::uint32_t f = 0; f < count; ++f) {
        // A facet is 12 bytes of normal, 36 of corners and 2 more that are skipped. Facet 2 starts
        // at 84 + 100 = 184. The cast keeps the product from wrapping in 32 bits when a damaged
        // count is huge.
        const std::size_t at = 84 + 50 * static_cast<std::size_t>(f);
        mesh.facetNormals.push_back(ReadVec3(bytes, at));
        mesh.facets.push_back(
            { ReadVec3(bytes, at + 12), ReadVec3(bytes, at + 24), ReadVec3(bytes, at + 36) });
    }
    return mesh;
}

// ASCII PLY (assimp 5.2's binary PLY writer stores colours as floats under a
// uchar header, so the text form is written): a header naming the vertex
// properties, then one line per vertex and one per face.
MeshRead ReadPly(const std::string& bytes)
{
    MeshRead mesh;
    std::istringstream in(bytes);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "ply");
    std::size_t vertices = 0, faces = 0;
    // Outlives the header line that sets it, so that property lines after "element face" are not
    // taken for vertex columns.
    std::string element;
    while (std::getline(in, line) && line != "end_header") {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "format") {
            EXPECT_EQ(line, "format ascii 1.0");
        } else if (word == "element") {
            std::size_t count = 0;
            // An element other than vertex counts as faces, so the header is expected to declare
            // just these two.
            words >> element >> count;
            (element == "vertex" ? vertices : faces) = count;
        } else if (word == "property" && element == "vertex") {
            std::string type, name;
            words >> type >> name;
            mesh.plyProperties.push_back(name);
        }
    }
    // Gives the column of a property, or the number of columns if the header lacks it; the colour
    // branch tests for that before it indexes.
    const auto index = [&](const char* name) {
        return static_cast<std::size_t>(
            std::find(mesh.plyProperties.begin(), mesh.plyProperties.end(), name)
            - mesh.plyProperties.begin());
    };
    for (std::size_t v = 0; v < vertices && std::getline(in, line); ++v) {
        std::istringstream words(line);
        std::vector<double> values(mesh.plyProperties.size());
        // A line with too few words leaves the remaining values at zero, and the comparison with
        // the samples then shows it.
        for (double& value : values)
            words >> value;
        const auto f = [&](const char* name) { return static_cast<float>(values[index(name)]); };
        mesh.positions.push_back({ f("x"), f("y"), f("z") });
        mesh.normals.push_back({ f("nx"), f("ny"), f("nz") });
        // Red alone decides whether there are colours; green and blue are then taken to be present
        // too.
        if (index("red") < values.size())
            mesh.plyColours.push_back(
                { static_cast<int>(values[index("red")]), static_cast<int>(values[index("green")]),
                    static_cast<int>(values[index("blue")]) });
    }
    for (std::size_t f = 0; f < faces && std::getline(in, line); ++f) {
        std::istringstream words(line);
        unsigned count = 0;
        std::array<unsigned, 3> t {};
        words >> count >> t[0] >> t[1] >> t[2];
        // A polygon of another size is reported, but its first three indices are still stored, so
        // parsing goes on with the next line.
        EXPECT_EQ(count, 3u) << line;
        mesh.triangles.push_back(t);
    }
    // A line left over means that the header's counts and the body disagree.
    EXPECT_FALSE(std::getline(in, line)) << "after the faces: " << line;
    return mesh;
}

// GLB: a 12-byte header, then chunks of (length, type, data), the JSON one
// and the binary one, each 4-byte aligned.
struct GlbRead {
    MeshRead mesh;
    // The whole JSON chunk, kept for tests that ask about entries the reader doesn't decode.
    QJsonObject json;
    // Kept apart because the bounds of the positions, min and max, stand in the accessor and not
    // in the binary data.
    QJsonObject positionAccessor;
};

GlbRead ReadGlb(const std::string& bytes)
{
    GlbRead read;
    EXPECT_EQ(bytes.substr(0, 4), "glTF");
    EXPECT_EQ(Read<std::uint32_t>(bytes, 4), 2u);
    // The length field covers the entire file, header and chunks included.
    EXPECT_EQ(Read<std::uint32_t>(bytes, 8), bytes.size());
    std::string json, binary;
    // Needs a full 8-byte chunk header to go on. The step is at least 8 bytes, so even a chunk of
    // length zero can't stall the loop.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const auto length = Read<std::uint32_t>(bytes, at);
        const auto type = Read<std::uint32_t>(bytes, at + 4);
        EXPECT_EQ(length % 4, 0u);
        EXPECT_EQ(at % 4, 0u);
        (type == 0x4E4F534Au ? json : binary) = bytes.substr(at + 8, length);
        // A chunk of an unknown type has just been stored as binary, so it has to be reported
        // here.
        EXPECT_TRUE(type == 0x4E4F534Au || type == 0x004E4942u) << type;
        at += 8 + length;
    }
    // Text that doesn't parse gives an empty object. The look-ups below then fall back to empty
    // values and zero counts, and the comparison fails on the sizes.
    read.json = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    const QJsonArray accessors = read.json["accessors"].toArray();
    const QJsonArray views = read.json["bufferViews"].toArray();
    const QJsonObject primitive = read.json["meshes"][0]["primitives"][0].toObject();
    // Resolves an accessor to its start in the binary chunk and sets count to its number of
    // elements. The view's offset and the accessor's own add up: 1200 and 24 give 1224, and an
    // absent offset counts as 0. No stride is read, so elements are taken as tightly packed.
    const auto accessorData = [&](int accessor, std::size_t& count) {
        const QJsonObject a = accessors[accessor].toObject();
        const QJsonObject view = views[a["bufferView"].toInt()].toObject();
        count = static_cast<std::size_t>(a["count"].toInteger());
        return static_cast<std::size_t>(
            view["byteOffset"].toInteger() + a["byteOffset"].toInteger());
    };
    const QJsonObject attributes = primitive["attributes"].toObject();
    read.positionAccessor = accessors[attributes["POSITION"].toInt()].toObject();
    std::size_t count = 0;
    std::size_t at = accessorData(attributes["POSITION"].toInt(), count);
    for (std::size_t v = 0; v < count; ++v)
        read.mesh.positions.push_back(ReadVec3(binary, at + 12 * v));
    at = accessorData(attributes["NORMAL"].toInt(), count);
    for (std::size_t v = 0; v < count; ++v)
        read.mesh.normals.push_back(ReadVec3(binary, at + 12 * v));
    // The 4-byte steps of the index reads below rest on this component type.
    EXPECT_EQ(accessors[primitive["indices"].toInt()]["componentType"].toInt(), 5125); // uint32
    at = accessorData(primitive["indices"].toInt(), count);
    // The bound leaves out an incomplete last triple: with 7 indices, v takes 0 and 3 only.
    for (std::size_t v = 0; v + 2 < count; v += 3)
        read.mesh.triangles.push_back(
            { Read<std::uint32_t>(binary, at + 4 * v), Read<std::uint32_t>(binary, at + 4 * v + 4),
                Read<std::uint32_t>(binary, at + 4 * v + 8) });
    return read;
}

// Builds the surface that a test exports. The generator is seeded before the net is created, so
// whatever the net draws from it repeats from run to run.
std::unique_ptr<SurfaceEngine> Evaluated(SurfaceKind kind, int density)
{
    auto engine = std::make_unique<SurfaceEngine>();
    engine->Density = density;
    engine->SeedRandom(7);
    engine->CreateNet(kNetRows, kNetCols);
    engine->SurfKind = kind;
    // Fills the samples that MeshOfSurface and ExpectedMesh read afterwards.
    engine->EvaluateSurface();
    return engine;
}

// Turns a failed encoding into a test failure carrying its reason. The empty string returned then
// decodes to an empty mesh, which the callers' size checks stop at.
std::string Encoded(const SurfaceMesh& mesh, MeshFormat format)
{
    std::string failure;
    const std::optional<std::string> bytes = EncodeMesh(mesh, format, failure);
    EXPECT_TRUE(bytes) << failure;
    return bytes.value_or("");
}

// The samples of the layout row-major, and their solid-model normals, as
// the floats a mesh file holds.
struct Expected {
    std::vector<Vec3f> samples, normals;
    // Start values that any finite sample replaces, so the first sample sets both corners of the
    // box.
    Vec3f low { INFINITY, INFINITY, INFINITY }, high { -INFINITY, -INFINITY, -INFINITY };
    // For 36 rows of 36 samples 2 * 35 * 35 = 2450, for a triangular layout of 36 columns 35 * 35
    // = 1225.
    std::size_t triangles = 0;
    double projectedArea = 0;
};

// The same narrowing the file's values must have gone through: positions are later compared
// without tolerance.
Vec3f AsFloats(const Point3& p)
{
    return { static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z) };
}

Expected ExpectedMesh(const SurfaceEngine& engine)
{
    Expected e;
    const SampleLayout layout = engine.Layout();
    const std::vector<Point3> normals = SampleNormals(engine.Samp, layout);
    for (int l = 0; l < layout.rows; ++l)
        for (int k = 0; k < layout.RowLength(l); ++k) {
            const Vec3f p = AsFloats(engine.Samp[l][k]);
            e.samples.push_back(p);
            // The normals keep a stride of cols whatever the row's length, whereas the expected
            // lists are packed. With 36 columns, row 2 and column 3 are at 2 * 36 + 3 = 75. Using
            // the packed index would pair samples with the wrong normals in a triangular layout.
            e.normals.push_back(AsFloats(normals[static_cast<std::size_t>(l) * layout.cols + k]));
            // Taken over the narrowed values, so that the bounds can be compared exactly with
            // those in a file.
            e.low = { std::min(e.low.x, p.x), std::min(e.low.y, p.y), std::min(e.low.z, p.z) };
            e.high = { std::max(e.high.x, p.x), std::max(e.high.y, p.y), std::max(e.high.z, p.z) };
        }
    e.projectedArea = layout.triangular ? 2 : 4;
    // Two triangles per cell; the triangle of a square grid (cols - 1)^2.
    e.triangles = layout.triangular
        ? static_cast<std::size_t>(layout.cols - 1) * (layout.cols - 1)
        : 2 * static_cast<std::size_t>(layout.rows - 1) * (layout.cols - 1);
    return e;
}

// Exact equality, no tolerance: 0 and -0 match, while a NaN matches nothing and so fails the test.
bool Same(const Vec3f& a, const Vec3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Takes three points, not two vectors. The result points to the side from which a, b, c turn
// counter-clockwise, and its length is twice the triangle's area.
Vec3f Cross(const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    const Vec3f u { b.x - a.x, b.y - a.y, b.z - a.z }, v { c.x - a.x, c.y - a.y, c.z - a.z };
    return { u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x };
}

// The products are formed in double, so small triangles don't lose their squared lengths to float
// underflow.
double Dot(const Vec3f& a, const Vec3f& b)
{
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y
        + static_cast<double>(a.z) * b.z;
}

// The vertices are the samples in order with the solid model's normals, and
// the triangles cover the grid once, each turning counter-clockwise about the
// normals of its corners.
void ExpectSameMesh(const MeshRead& read, const Expected& e, const std::string& name)
{
    // About 4.8e-7, room for a few float roundings; positions get none.
    constexpr float kNormalTolerance = 4 * FLT_EPSILON;
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
    // function, and the calling test goes on.
    ASSERT_EQ(read.positions.size(), e.samples.size()) << name;
    ASSERT_EQ(read.normals.size(), e.samples.size()) << name;
    for (std::size_t v = 0; v < e.samples.size(); ++v) {
        EXPECT_TRUE(Same(read.positions[v], e.samples[v])) << name << " vertex " << v;
        // (The glTF writer normalises the normals once more in float.)
        const Vec3f& n = read.normals[v];
        const Vec3f& m = e.normals[v];
        EXPECT_LE(std::max({ std::fabs(n.x - m.x), std::fabs(n.y - m.y), std::fabs(n.z - m.z) }),
            kNormalTolerance)
            << name << " normal " << v;
    }
    EXPECT_EQ(read.triangles.size(), e.triangles) << name;
    double area = 0;
    for (const auto& t : read.triangles) {
        // Guards the look-ups below against an index beyond the vertices.
        ASSERT_LT(std::max({ t[0], t[1], t[2] }), e.samples.size()) << name;
        const Vec3f n = Cross(read.positions[t[0]], read.positions[t[1]], read.positions[t[2]]);
        // Tested at the first corner. A triangle without area fails as well, since its product is
        // 0.
        EXPECT_GT(Dot(n, read.normals[t[0]]), 0) << name;
        // Corners (0,0,0), (1,0,0), (0,1,0) give n = (0,0,1) and add 0.5. The sum backs up the
        // triangle count, which says nothing of where the triangles lie.
        area += std::sqrt(Dot(n, n)) / 2;
    }
    // The grid spans [-1, 1]^2 in x and y (its triangle half of it): the
    // surface over it has at least that area.
    EXPECT_GE(area, e.projectedArea) << name;
}

// One kind for each of the two layouts that ExpectedMesh tells apart.
const SurfaceKind kShapes[] = { kBezier, kTriangularBezier };

} // namespace

TEST(MeshExport, PlyHoldsEverySampleWithItsNormalAndTheGridTriangles)
{
    for (SurfaceKind kind : kShapes)
        for (int density : { 0, 36 }) {
            const auto engine = Evaluated(kind, density);
            const std::string name
                = std::string(SurfaceKindName(kind)) + " " + std::to_string(density);
            const MeshRead read = ReadPly(Encoded(MeshOfSurface(*engine), MeshFormat::kPly));
            ExpectSameMesh(read, ExpectedMesh(*engine), name);
        }
}

TEST(MeshExport, GlbHoldsEverySampleWithItsNormalAlignedChunksAndPositionBounds)
{
    for (SurfaceKind kind : kShapes)
        for (int density : { 0, 36 }) {
            const auto engine = Evaluated(kind, density);
            const std::string name
                = std::string(SurfaceKindName(kind)) + " " + std::to_string(density);
            const Expected expected = ExpectedMesh(*engine);
            const GlbRead read = ReadGlb(Encoded(MeshOfSurface(*engine), MeshFormat::kGlb));
            // The asset version is a string in the JSON, separate from the container's integer
            // version that ReadGlb checks.
            EXPECT_EQ(read.json["asset"]["version"].toString(), "2.0") << name;
            ExpectSameMesh(read.mesh, expected, name);
            const QJsonArray low = read.positionAccessor["min"].toArray();
            const QJsonArray high = read.positionAccessor["max"].toArray();
            ASSERT_EQ(low.size(), 3) << name;
            ASSERT_EQ(high.size(), 3) << name;
            // The float bound is widened to double, so the JSON text must carry enough digits to
            // give exactly that value. A bound cut to fewer digits could leave a vertex outside
            // the box.
            EXPECT_EQ(low[0].toDouble(), expected.low.x) << name;
            EXPECT_EQ(low[1].toDouble(), expected.low.y) << name;
            EXPECT_EQ(low[2].toDouble(), expected.low.z) << name;
            EXPECT_EQ(high[0].toDouble(), expected.high.x) << name;
            EXPECT_EQ(high[1].toDouble(), expected.high.y) << name;
            EXPECT_EQ(high[2].toDouble(), expected.high.z) << name;
        }
}

TEST(MeshExport, StlHasOneFacetPerTriangleInEightyFourPlusFiftyBytesEach)
{
    for (SurfaceKind kind : kShapes)
        for (int density : { 0, 36 }) {
            const auto engine = Evaluated(kind, density);
            const std::string name
                = std::string(SurfaceKindName(kind)) + " " + std::to_string(density);
            const Expected expected = ExpectedMesh(*engine);
            const std::string bytes = Encoded(MeshOfSurface(*engine), MeshFormat::kStl);
            const MeshRead read = ReadStl(bytes);

            // Catches trailing bytes, which ReadStl ignores. 2450 triangles make 84 + 122500 =
            // 122584 bytes.
            EXPECT_EQ(bytes.size(), 84 + 50 * expected.triangles) << name;
            ASSERT_EQ(read.facets.size(), expected.triangles) << name;
            Vec3f low { INFINITY, INFINITY, INFINITY }, high { -INFINITY, -INFINITY, -INFINITY };
            for (std::size_t f = 0; f < read.facets.size(); ++f) {
                const auto& c = read.facets[f];
                for (const Vec3f& p : c) {
                    // STL has no indices, so a corner is matched by value against the whole sample
                    // list.
                    EXPECT_NE(std::find_if(expected.samples.begin(), expected.samples.end(),
                                  [&](const Vec3f& s) { return Same(s, p); }),
                        expected.samples.end())
                        << name << " facet " << f;
                    low = { std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z) };
                    high = { std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z) };
                }
                // The facet normal: unit, on the side the corners turn about.
                const Vec3f& n = read.facetNormals[f];
                // This is the squared length, so the length itself may be off by about 5e-6.
                EXPECT_NEAR(Dot(n, n), 1, 1e-5) << name << " facet " << f;
                EXPECT_GT(Dot(n, Cross(c[0], c[1], c[2])), 0) << name << " facet " << f;
            }
            // The look-up shows that no corner is foreign; equal bounds show that the outermost
            // samples were reached too.
            EXPECT_TRUE(Same(low, expected.low)) << name;
            EXPECT_TRUE(Same(high, expected.high)) << name;
        }
}

TEST(MeshExport, VertexColoursGoIntoPlyAndGlb)
{
    const auto engine = Evaluated(kBezier, 0);
    SurfaceMesh mesh = MeshOfSurface(*engine);
    // One colour for all vertices, so the first entry can speak for the rest and vertex order
    // plays no part.
    mesh.colours.assign(mesh.positions.size(), VertexColour { 1, 0.5f, 0, 1 });

    const MeshRead ply = ReadPly(Encoded(mesh, MeshFormat::kPly));
    ASSERT_EQ(ply.plyColours.size(), mesh.positions.size());
    EXPECT_EQ(ply.plyColours[0][0], 255);
    // 0.5 * 255 falls between two bytes, so both 127 and 128 are accepted.
    EXPECT_NEAR(ply.plyColours[0][1], 127.5, 1);
    EXPECT_EQ(ply.plyColours[0][2], 0);
    const GlbRead glb = ReadGlb(Encoded(mesh, MeshFormat::kGlb));
    // Only the attribute's presence is tested, as ReadGlb doesn't decode colours.
    EXPECT_TRUE(
        glb.json["meshes"][0]["primitives"][0]["attributes"].toObject().contains("COLOR_0"));
}

} // namespace surfaces

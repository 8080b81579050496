/*
 * Measures how far the samples of one surface lie from another surface taken as triangles.
 * SchemeDeviation evaluates two copies of the engine, turns the second copy's samples into a
 * SampleMesh and hands the first copy's to SurfaceDeviation, which looks up the nearest mesh point
 * of each sample. The lookup walks a tree of boxes and ends in the same NearestOnTriangle and
 * Nearer as the brute force. Which vertex, edge or face was hit is kept on the way, because
 * samples past the rim of the mesh are counted apart.
 */
#include "surfaces/surface_deviation.h"

#include "surfaces/grid_faces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace surfaces {

namespace {

double Dot(const Point3& a, const Point3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 Cross(const Point3& a, const Point3& b)
{
    return Point3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double SquaredLength(const Point3& a)
{
    return Dot(a, a);
}

// Where on a triangle (a, b, c) the nearest point lies.
enum class Feature { VertexA, VertexB, VertexC, EdgeAB, EdgeBC, EdgeCA, Face };

struct Closest {
    Point3 point;
    Feature feature;
};

// The nearest point of segment a-b to p.
Closest OnSegment(
    const Point3& p, const Point3& a, const Point3& b, Feature va, Feature vb, Feature edge)
{
    const Point3 ab = b - a;
    const double length2 = SquaredLength(ab);
    // A segment of zero length takes t = 0 and so ends at a, without a division by zero.
    const double t = length2 > 0 ? Dot(p - a, ab) / length2 : 0;
    // Written as a negation so that a NaN t also ends here.
    if (!(t > 0))
        return { a, va };
    if (t >= 1)
        return { b, vb };
    return { a + t * ab, edge };
}

// The nearest point of triangle (a, b, c) to p by its Voronoi regions
// (Ericson, Real-Time Collision Detection, 5.1.5). A vertex is returned as
// it is, so a p on a vertex is at distance 0 exactly. A triangle without area
// falls back to its three edges.
Closest OnTriangle(const Point3& p, const Point3& a, const Point3& b, const Point3& c)
{
    const Point3 ab = b - a;
    const Point3 ac = c - a;
    const Point3 ap = p - a;
    // The d values are the projections of p, seen from a, b and c in turn, on the two sides ab and
    // ac; all the region tests below are built from these six numbers. Example for the whole
    // function: a = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0), p = (1, 1, 2) give d1 = 4, d2 = 4, d3
    // = -12, d4 = 4, d5 = 4, d6 = -12.
    const double d1 = Dot(ab, ap);
    const double d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return { a, Feature::VertexA };
    const Point3 bp = p - b;
    const double d3 = Dot(ab, bp);
    const double d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return { b, Feature::VertexB };
    const double vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab, so the last test keeps a zero side out of the division.
    // With the triangle above and p = (1, -2, 0), d1 = 4 and d3 = -12 give 4 / 16, the point (1,
    // 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0 && d1 - d3 > 0)
        return { a + (d1 / (d1 - d3)) * ab, Feature::EdgeAB };
    const Point3 cp = p - c;
    const double d5 = Dot(ab, cp);
    const double d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return { c, Feature::VertexC };
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0 && d2 - d6 > 0)
        return { a + (d2 / (d2 - d6)) * ac, Feature::EdgeCA };
    const double va = d3 * d6 - d5 * d4;
    // d4 - d3 and d5 - d6 are the projections on side bc measured from b and from c; their sum is
    // its squared length, and the first one's share of it is the way from b to c.
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0 && (d4 - d3) + (d5 - d6) > 0)
        return { b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b), Feature::EdgeBC };
    // va, vb and vc weigh the corners a, b and c, and their sum is the squared length of ab x ac.
    // In the example they are 128, 64 and 64, so the point is a + ab / 4 + ac / 4 = (1, 1, 0). A
    // sum that is zero or has overflowed cannot be divided by and goes on to the edges.
    const double sum = va + vb + vc;
    if (sum > 0 && std::isfinite(sum)) {
        const double denominator = 1 / sum;
        return { (a + (vb * denominator) * ab) + (vc * denominator) * ac, Feature::Face };
    }
    // No area: the nearest of the three edges.
    const Closest edges[3] = {
        OnSegment(p, a, b, Feature::VertexA, Feature::VertexB, Feature::EdgeAB),
        OnSegment(p, b, c, Feature::VertexB, Feature::VertexC, Feature::EdgeBC),
        OnSegment(p, c, a, Feature::VertexC, Feature::VertexA, Feature::EdgeCA),
    };
    const Closest* best = &edges[0];
    // The strict comparison keeps the earlier edge on a tie.
    for (const Closest& e : edges)
        if (SquaredLength(p - e.point) < SquaredLength(p - best->point))
            best = &e;
    return *best;
}

// Edge e of a triangle runs from corner e to corner (e + 1) % 3, which is why EdgeCA reads entry
// 2. A vertex can be on the border although none of this triangle's own edges is, so vertices have
// flags of their own.
bool OnBorder(const SampleMesh& mesh, int triangle, Feature feature)
{
    const std::array<int, 3>& t = mesh.triangles[triangle];
    const std::array<bool, 3>& edges = mesh.borderEdges[triangle];
    switch (feature) {
    case Feature::VertexA:
        return mesh.borderVertices[t[0]];
    case Feature::VertexB:
        return mesh.borderVertices[t[1]];
    case Feature::VertexC:
        return mesh.borderVertices[t[2]];
    case Feature::EdgeAB:
        return edges[0];
    case Feature::EdgeBC:
        return edges[1];
    case Feature::EdgeCA:
        return edges[2];
    case Feature::Face:
        return false;
    }
    return false;
}

// a is nearer than b: by distance, then by the lower triangle index.
bool Nearer(const NearestPoint& a, const NearestPoint& b)
{
    // The index decides between equal distances, so the winner does not depend on the order in
    // which triangles are tried. A candidate with a NaN distance loses to the infinite start
    // value.
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.triangle < b.triangle;
}

} // namespace

// Vertices keep the grid's numbering, row * cols + col, for a triangular layout too; the slots
// past a row's length then hold default points.
SampleMesh SampleMesh::FromGrid(const Point3* const* grid, const SampleLayout& layout)
{
    SampleMesh mesh;
    mesh.rows = layout.rows;
    mesh.cols = layout.cols;
    mesh.vertices.resize(static_cast<std::size_t>(layout.rows) * layout.cols);
    for (int i = 0; i < layout.rows; ++i)
        for (int j = 0; j < layout.RowLength(i); ++j)
            mesh.vertices[static_cast<std::size_t>(i) * layout.cols + j] = grid[i][j];
    auto index = [&](GridIndex g) { return g.row * layout.cols + g.col; };
    for (const GridFace& face : GridFaces(layout)) {
        const std::array<GridIndex, 4> corners = face.Corners();
        // The two triangles of a quad share the diagonal from corner 1 to corner 3 and run round
        // in the same sense. A 2 x 2 grid gives { 0, 2, 1 } and { 2, 3, 1 }.
        if (face.shape == FaceShape::Quad) {
            // (i,j) (i+1,j) (i+1,j+1) (i,j+1): near and far triangles.
            mesh.triangles.push_back({ index(corners[0]), index(corners[1]), index(corners[3]) });
            mesh.triangles.push_back({ index(corners[1]), index(corners[2]), index(corners[3]) });
        } else {
            mesh.triangles.push_back({ index(corners[0]), index(corners[1]), index(corners[2]) });
        }
    }
    // How many triangles use each edge, with the lower vertex index first so that both directions
    // count as one edge. In the 2 x 2 example the diagonal 1-2 is counted twice and the four outer
    // edges once. Edges are told apart by index, not by position, so two sides of a grid that meet
    // in space both remain border.
    std::map<std::pair<int, int>, int> uses;
    auto key = [](int a, int b) { return std::make_pair(std::min(a, b), std::max(a, b)); };
    for (const auto& t : mesh.triangles)
        for (int e = 0; e < 3; ++e)
            ++uses[key(t[e], t[(e + 1) % 3])];
    mesh.borderVertices.assign(mesh.vertices.size(), false);
    // A second pass, since an edge is known to be border only after all triangles have been
    // counted.
    for (const auto& t : mesh.triangles) {
        std::array<bool, 3> border {};
        for (int e = 0; e < 3; ++e) {
            border[e] = uses[key(t[e], t[(e + 1) % 3])] == 1;
            if (border[e]) {
                mesh.borderVertices[t[e]] = true;
                mesh.borderVertices[t[(e + 1) % 3]] = true;
            }
        }
        mesh.borderEdges.push_back(border);
    }
    return mesh;
}

NearestPoint NearestOnTriangle(const SampleMesh& mesh, int triangle, const Point3& p)
{
    const std::array<int, 3>& t = mesh.triangles[triangle];
    const Closest closest
        = OnTriangle(p, mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
    NearestPoint nearest;
    nearest.point = closest.point;
    // Worked out from the returned point for every feature alike, so a triangle gives the same
    // distance whichever search asks for it.
    nearest.distance = std::sqrt(SquaredLength(p - closest.point));
    nearest.triangle = triangle;
    nearest.onBorder = OnBorder(mesh, triangle, closest.feature);
    return nearest;
}

// Tries all triangles in index order. An empty mesh returns the infinite start distance.
NearestPoint NearestPointBruteForce(const SampleMesh& mesh, const Point3& p)
{
    NearestPoint best;
    best.distance = std::numeric_limits<double>::infinity();
    for (int t = 0; t < static_cast<int>(mesh.triangles.size()); ++t) {
        const NearestPoint candidate = NearestOnTriangle(mesh, t, p);
        if (Nearer(candidate, best))
            best = candidate;
    }
    return best;
}

// The hierarchy: each node bounds its triangles with a box; a leaf holds a
// few triangles, an inner node two children split at the median of the
// triangles' centres along the box's longest side.
struct NearestPointSearch::Tree {
    struct Node {
        Point3 low, high;
        int first = 0, count = 0; // leaf: triangles order[first .. first + count)
        // Indexes into nodes; a negative left marks a leaf.
        int left = -1, right = -1;
    };
    std::vector<Node> nodes;
    // The triangle indexes, rearranged during the build so that the triangles below a node lie
    // side by side.
    std::vector<int> order;

    static constexpr int kLeafSize = 4;

    // Builds the node for order[first .. first + count), then its children, and returns its index
    // in nodes.
    int Build(const SampleMesh& mesh, const std::vector<Point3>& centres, int first, int count)
    {
        Node node;
        const double inf = std::numeric_limits<double>::infinity();
        node.low = Point3(inf, inf, inf);
        node.high = Point3(-inf, -inf, -inf);
        for (int k = first; k < first + count; ++k)
            for (int corner : mesh.triangles[order[k]]) {
                const Point3& v = mesh.vertices[corner];
                // fmin and fmax pass over a NaN coordinate, so one bad vertex does not spoil the
                // box of the others.
                node.low = Point3(std::fmin(node.low.x, v.x), std::fmin(node.low.y, v.y),
                    std::fmin(node.low.z, v.z));
                node.high = Point3(std::fmax(node.high.x, v.x), std::fmax(node.high.y, v.y),
                    std::fmax(node.high.z, v.z));
            }
        // The node is stored before its children, which puts the root at index 0, where Nearest
        // starts. It is addressed by index from here on, because the recursive calls grow nodes
        // and may move its elements.
        const int at = static_cast<int>(nodes.size());
        nodes.push_back(node);
        if (count <= kLeafSize) {
            nodes[at].first = first;
            nodes[at].count = count;
            return at;
        }
        const Point3 size = node.high - node.low;
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
        auto coordinate = [&](int t) {
            const Point3& c = centres[t];
            return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
        };
        // The split is by count, not by position, so both halves are non-empty and the recursion
        // ends even when all centres coincide: 9 triangles become 4 and 5, and the 5 become 2 and
        // 3.
        const int half = count / 2;
        // Only the division at the median is needed, not a full sort. Equal coordinates are
        // ordered by index, which makes the division definite.
        std::nth_element(order.begin() + first, order.begin() + first + half,
            order.begin() + first + count, [&](int a, int b) {
                const double ca = coordinate(a), cb = coordinate(b);
                return ca != cb ? ca < cb : a < b;
            });
        const int left = Build(mesh, centres, first, half);
        const int right = Build(mesh, centres, first + half, count - half);
        nodes[at].left = left;
        nodes[at].right = right;
        return at;
    }

    // The distance from p to the node's box (0 inside).
    static double BoxDistance(const Node& node, const Point3& p)
    {
        // Along one axis, how far x lies outside [low, high]. Gaps of 3, 4 and 0 make a box
        // distance of 5.
        auto gap = [](double x, double low, double high) {
            return x < low ? low - x : x > high ? x - high : 0.0;
        };
        const double dx = gap(p.x, node.low.x, node.high.x);
        const double dy = gap(p.y, node.low.y, node.high.y);
        const double dz = gap(p.z, node.low.z, node.high.z);
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
};

NearestPointSearch::NearestPointSearch(const SampleMesh& mesh)
    : mesh_(mesh)
    , tree_(std::make_unique<Tree>())
{
    const int count = static_cast<int>(mesh.triangles.size());
    std::vector<Point3> centres(count);
    for (int t = 0; t < count; ++t) {
        const auto& c = mesh.triangles[t];
        centres[t]
            = (1.0 / 3) * ((mesh.vertices[c[0]] + mesh.vertices[c[1]]) + mesh.vertices[c[2]]);
        tree_->order.push_back(t);
    }
    // Without triangles there is no root, and Nearest tests for that before it reads node 0.
    if (count > 0)
        tree_->Build(mesh, centres, 0, count);
}

// Defined here, where Tree is complete, as its unique_ptr needs to delete it.
NearestPointSearch::~NearestPointSearch() = default;

NearestPoint NearestPointSearch::Nearest(const Point3& p) const
{
    NearestPoint best;
    best.distance = std::numeric_limits<double>::infinity();
    if (tree_->nodes.empty())
        return best;
    // Depth first, nearer child first; a box is skipped only when it lies
    // strictly farther than the best so far, so equally near triangles are
    // all tried and the tie goes to the lower index, as in the brute force.
    std::vector<int> stack { 0 };
    while (!stack.empty()) {
        const Tree::Node& node = tree_->nodes[stack.back()];
        stack.pop_back();
        // The box bound is rounded like the distances; the slack keeps a
        // rounding of the bound from hiding a triangle at the best distance.
        if (Tree::BoxDistance(node, p) * (1 - 1e-12) > best.distance)
            continue;
        if (node.left < 0) {
            for (int k = node.first; k < node.first + node.count; ++k) {
                const NearestPoint candidate = NearestOnTriangle(mesh_, tree_->order[k], p);
                if (Nearer(candidate, best))
                    best = candidate;
            }
            continue;
        }
        const double dl = Tree::BoxDistance(tree_->nodes[node.left], p);
        const double dr = Tree::BoxDistance(tree_->nodes[node.right], p);
        // The child pushed last is taken first, so the farther one goes in first. Reaching near
        // triangles early lowers best.distance and lets more boxes be skipped.
        if (dl <= dr) {
            stack.push_back(node.right);
            stack.push_back(node.left);
        } else {
            stack.push_back(node.left);
            stack.push_back(node.right);
        }
    }
    return best;
}

// Tells whether p lies off the rim of the mesh rather than above or below it. The offset from the
// nearest point is split into a part across the triangle's plane and a part along it, and p is
// beyond when the part along is the longer. For a normal along z, the offset (3, 0, 2) is beyond,
// while (1, 0, 2) is not and counts as a distance.
bool BeyondEdge(const SampleMesh& mesh, const NearestPoint& nearest, const Point3& p)
{
    if (!nearest.onBorder || !(nearest.distance > 0) || nearest.triangle < 0)
        return false;
    const auto& t = mesh.triangles[nearest.triangle];
    const Point3 normal = Cross(
        mesh.vertices[t[1]] - mesh.vertices[t[0]], mesh.vertices[t[2]] - mesh.vertices[t[0]]);
    const double length = std::sqrt(SquaredLength(normal));
    // A triangle without a usable normal gives no direction to judge by, so the sample is kept as
    // an ordinary distance.
    if (!(length > 0) || !std::isfinite(length))
        return false;
    const Point3 offset = p - nearest.point;
    const double across = Dot(offset, normal) / length;
    const Point3 along = offset - (across / length) * normal;
    return std::sqrt(SquaredLength(along)) > std::fabs(across);
}

// Measures one way, from the samples of grid to the triangles of other; exchanging the two
// surfaces can give other figures.
Deviation SurfaceDeviation(
    const Point3* const* grid, const SampleLayout& layout, const SampleMesh& other)
{
    Deviation deviation;
    deviation.rows = layout.rows;
    deviation.cols = layout.cols;
    // NaN stays in the cells outside the layout and in those of samples beyond the edge, which
    // tells them from a true distance of 0.
    deviation.distances.assign(static_cast<std::size_t>(layout.rows) * layout.cols,
        std::numeric_limits<double>::quiet_NaN());
    const NearestPointSearch search(other);
    double sumOfSquares = 0;
    for (int i = 0; i < layout.rows; ++i)
        for (int j = 0; j < layout.RowLength(i); ++j) {
            const Point3& p = grid[i][j];
            const NearestPoint nearest = search.Nearest(p);
            if (BeyondEdge(other, nearest, p)) {
                ++deviation.beyond;
                continue;
            }
            const double d = nearest.distance;
            deviation.distances[static_cast<std::size_t>(i) * layout.cols + j] = d;
            deviation.max = std::fmax(deviation.max, d);
            // Samples beyond the edge enter neither the maximum nor the mean. Two counted
            // distances 3 and 4 give max 4 and rms sqrt(25 / 2), about 3.54.
            sumOfSquares += d * d;
            ++deviation.counted;
        }
    if (deviation.counted > 0)
        deviation.rms = std::sqrt(sumOfSquares / deviation.counted);
    return deviation;
}

// Evaluates kind on an engine of its own, so from keeps its samples and its kind. The result is
// null when from has no grids or kind is kNoSurface.
std::unique_ptr<SurfaceEngine> EvaluatedCopy(const SurfaceEngine& from, SurfaceKind kind)
{
    if (!from.HasGrids() || kind == kNoSurface)
        return nullptr;
    auto copy = std::make_unique<SurfaceEngine>();
    // The density that gives from's span sizes again (Density may have
    // changed since from's grid was built).
    copy->Density = (from.SpanPtsU - 2) * from.NetRows;
    copy->CreateNet(from.NetRows, from.NetCols);
    // The density was worked back from the span size, so the new grid is checked against from's
    // before anything is compared on it.
    if (!copy->HasGrids() || copy->SampRows != from.SampRows || copy->SampCols != from.SampCols)
        return nullptr;
    for (int i = 0; i < from.NetRows; ++i)
        for (int j = 0; j < from.NetCols; ++j)
            copy->Net[i][j] = from.Net[i][j];
    copy->Seed = from.Seed;
    copy->TensionA = from.TensionA;
    copy->Beta1 = from.Beta1;
    copy->Beta2 = from.Beta2;
    copy->SurfKind = kind;
    // Comes last, once the net, the parameters and the kind it works from are in place.
    copy->EvaluateSurface();
    return copy;
}

// The samples of a are measured against the triangles of b. If either copy cannot be made, the
// result is a default Deviation.
Deviation SchemeDeviation(const SurfaceEngine& engine, SurfaceKind a, SurfaceKind b)
{
    const auto first = EvaluatedCopy(engine, a);
    const auto second = EvaluatedCopy(engine, b);
    if (!first || !second)
        return {};
    const SampleMesh mesh = SampleMesh::FromGrid(second->Samp, second->Layout());
    return SurfaceDeviation(first->Samp, first->Layout(), mesh);
}

} // namespace surfaces

#include "surfaces/grid_faces.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace surfaces {

namespace {

struct FaceCountCase {
    int rows;
    int cols;
    bool triangular;
    int faces;
};

class GridFacesCount : public testing::TestWithParam<FaceCountCase> { };

// Twice the signed area of the corner polygon with the row index as x and the
// column index as y: positive when the corners run counter-clockwise.
int TwiceSignedArea(const GridFace& face)
{
    const auto corners = face.Corners();
    int sum = 0;
    for (int k = 0; k < face.CornerCount(); ++k) {
        const GridIndex& a = corners[k];
        const GridIndex& b = corners[(k + 1) % face.CornerCount()];
        sum += a.row * b.col - b.row * a.col;
    }
    return sum;
}

TEST_P(GridFacesCount, FillsTheLayoutOnceCounterClockwise)
{
    // Given a grid size and layout
    const FaceCountCase c = GetParam();

    // When its faces are listed
    const std::vector<GridFace> faces = GridFaces({ c.rows, c.cols, c.triangular });

    // Then there are as many as the layout has, each once, each inside the
    // layout, each counter-clockwise, and together they cover its area
    EXPECT_EQ(static_cast<int>(faces.size()), c.faces);
    std::set<std::pair<std::pair<int, int>, int>> distinct;
    int twiceArea = 0;
    for (const GridFace& face : faces) {
        distinct.insert({ { face.cell.row, face.cell.col }, static_cast<int>(face.shape) });
        const auto corners = face.Corners();
        for (int k = 0; k < face.CornerCount(); ++k)
            EXPECT_TRUE((SampleLayout { c.rows, c.cols, c.triangular }.Contains(
                corners[k].row, corners[k].col)))
                << corners[k].row << "," << corners[k].col;
        EXPECT_GT(TwiceSignedArea(face), 0) << face.cell.row << "," << face.cell.col;
        twiceArea += TwiceSignedArea(face);
    }
    EXPECT_EQ(distinct.size(), faces.size());
    const int triangleArea2 = (c.cols - 1) * (c.cols - 1);
    const int rectangleArea2 = 2 * (c.rows - 1) * (c.cols - 1);
    EXPECT_EQ(twiceArea, c.triangular ? triangleArea2 : rectangleArea2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GridFacesCount,
    testing::Values(FaceCountCase { 36, 36, false, 35 * 35 }, //
        FaceCountCase { 36, 36, true, 35 * 35 }, //
        FaceCountCase { 6, 11, false, 5 * 10 }, //
        FaceCountCase { 6, 6, true, 25 }, //
        FaceCountCase { 2, 2, true, 1 }, //
        FaceCountCase { 1, 1, false, 0 }));

TEST(GridFaces, TriangularLayoutReachesTheDiagonal)
{
    // Given the 36 x 36 triangular layout, when its faces are listed
    const std::vector<GridFace> faces = GridFaces({ 36, 36, true });

    // Then every sample of the triangle, the diagonal i + j = 35 included, is
    // a corner of some face
    std::set<std::pair<int, int>> corners;
    for (const GridFace& face : faces) {
        const auto c = face.Corners();
        for (int k = 0; k < face.CornerCount(); ++k)
            corners.insert({ c[k].row, c[k].col });
    }
    EXPECT_EQ(corners.size(), 36u * 37u / 2u);
    EXPECT_TRUE(corners.contains({ 0, 35 }));
    EXPECT_TRUE(corners.contains({ 35, 0 }));
    EXPECT_TRUE(corners.contains({ 17, 18 }));
}

} // namespace

} // namespace surfaces

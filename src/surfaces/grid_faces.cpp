#include "surfaces/grid_faces.h"

std::array<GridIndex, 4> GridFace::Corners() const
{
    const int i = cell.row;
    const int j = cell.col;
    if (shape == FaceShape::Quad)
        return { { { i, j }, { i + 1, j }, { i + 1, j + 1 }, { i, j + 1 } } };
    if (shape == FaceShape::NearTriangle)
        return { { { i, j }, { i + 1, j }, { i, j + 1 }, { i, j } } };
    return { { { i + 1, j }, { i + 1, j + 1 }, { i, j + 1 }, { i + 1, j } } };
}

bool InsideLayout(int rows, int cols, bool triangular, int row, int col)
{
    if (row < 0 || col < 0 || row >= rows || col >= cols)
        return false;
    return !triangular || row + col <= cols - 1;
}

std::vector<GridFace> GridFaces(int rows, int cols, bool triangular)
{
    std::vector<GridFace> faces;
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < cols; ++j) {
            if (!triangular) {
                faces.push_back({ { i, j }, FaceShape::Quad });
                continue;
            }
            // A triangle belongs to the layout when all its corners do.
            if (InsideLayout(rows, cols, true, i + 1, j)
                && InsideLayout(rows, cols, true, i, j + 1))
                faces.push_back({ { i, j }, FaceShape::NearTriangle });
            if (InsideLayout(rows, cols, true, i + 1, j + 1))
                faces.push_back({ { i, j }, FaceShape::FarTriangle });
        }
    return faces;
}

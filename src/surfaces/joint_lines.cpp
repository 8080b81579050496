/*
 * Collects the polylines to draw over a surface where its pieces meet. The Coons kind copies its
 * border straight from the stored samples, while other kinds evaluate a partials form at its
 * joints. Constant-u lines come first, then constant-v ones.
 */
#include "surfaces/joint_lines.h"

#include "surfaces/surface_partials.h"

namespace surfaces {

std::vector<std::vector<Point3>> JointLines(const SurfaceEngine& engine)
{
    std::vector<std::vector<Point3>> lines;
    // A single row or column would leave some polylines with just one point.
    if (!engine.HasGrids() || engine.SampRows < 2 || engine.SampCols < 2)
        return lines;
    const int rows = engine.SampRows;
    const int cols = engine.SampCols;
    if (engine.SurfKind == kCoons) {
        std::vector<Point3> first, last, left, right;
        for (int j = 0; j < cols; ++j) {
            first.push_back(engine.Samp[0][j]);
            last.push_back(engine.Samp[rows - 1][j]);
        }
        for (int i = 0; i < rows; ++i) {
            left.push_back(engine.Samp[i][0]);
            right.push_back(engine.Samp[i][cols - 1]);
        }
        return { first, last, left, right };
    }
    const std::unique_ptr<PartialsForm> form = MakePartialsForm(engine, engine.SurfKind);
    if (!form)
        return lines;
    // The joint stays fixed while the other parameter steps through the sample columns, so each
    // line has cols points.
    for (double u : form->JointsU) {
        std::vector<Point3> line;
        for (int j = 0; j < cols; ++j)
            line.push_back(form->At(u, GridParameter(j, cols)).S);
        lines.push_back(std::move(line));
    }
    for (double v : form->JointsV) {
        std::vector<Point3> line;
        for (int i = 0; i < rows; ++i)
            line.push_back(form->At(GridParameter(i, rows), v).S);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace surfaces

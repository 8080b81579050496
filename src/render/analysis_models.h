#pragma once

#include "geometry/point3.h"
#include "render/display_options.h"
#include "render/gl_api.h"
#include "surfaces/curvature.h"
#include "surfaces/sample_layout.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace surfaces {

// The analysis models of "Model select": the lit surface coloured by a
// curvature, or reflection stripes. They colour what the core computes
// (AnalyseGrid: exact normals and curvatures per sample) and draw the grid
// with vertex arrays: one DrawElements of GL_TRIANGLES over arrays of the
// samples, their exact normals and (for the curvature models) their colours.

// The diverging map: blue for -range and below, white at 0, red for range and
// above, linear in between. A range that is not positive counts as 1.
std::array<float, 3> DivergingColour(double value, double range);
// The colour of a sample without a normal (zero tangent): marked, not mapped.
inline constexpr std::array<float, 3> kDegenerateColour = { 0.1f, 0.8f, 0.2f };

// Which quantity a model colours; none for the other models.
std::optional<CurvatureQuantity> ColouredQuantity(SurfaceModel model);
// The range a curvature model uses: options.CurvatureRange when it is a
// positive finite number, else RobustRange of the grid.
double ColourRange(
    const GridCurvatures& grid, CurvatureQuantity quantity, const DisplayOptions& options);

// The drawing routines of the analysis rows of kDrawingModels.
void DrawGaussian(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, const GridCurvatures& grid);
void DrawMean(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, const GridCurvatures& grid);
void DrawMaxCurvature(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, const GridCurvatures& grid);
// White and black bands of a 1D texture whose coordinate GL generates from
// the normals as a sphere map: the reflection of parallel bands, drawn
// unlit. The texture has kZebraStripes dark stripes.
void DrawZebra(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, const GridCurvatures& grid);
inline constexpr int kZebraTexels = 256;
inline constexpr int kZebraStripes = 8;

// The colour bar in the view's bottom right corner: the map from -range
// (bottom) to range (top), with the numbers -range, 0 and range beside it in
// seven-segment strokes. Drawn in normalised device coordinates with both
// matrices pushed and popped, unlit and without the depth test (both
// enabled again afterwards).
void DrawColourBar(GlApi& gl, double range);
// The text of a bar number: three significant digits ("0.0312", "-2.5e+03").
std::string BarNumber(double value);

// The joint lines as magenta polylines, unlit (lighting enabled again
// afterwards), two pixels wide.
void DrawJointLines(GlApi& gl, const std::vector<std::vector<Point3>>& lines);

} // namespace surfaces

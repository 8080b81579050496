/*
 * Holds the basic point, wire and solid drawing routines and the lookups that find a model's row
 * in kDrawingModels by value or by name.
 */
#include "render/drawing_models.h"

#include "render/grid_drawing.h"
#include "render/solid_surface.h"
#include "support/named_rows.h"

namespace surfaces {

// ModelTraits indexes the table by model value, so a row out of order must fail to compile.
static_assert(KeyedByIndex(kDrawingModels, &DrawingModelTraits::model));

void DrawDotted(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions&, SampleMeshes&)
{
    gl.Begin(GL_POINTS);
    GridPoints(gl, samples, layout);
    gl.End();
}

void DrawWire(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions&, SampleMeshes&)
{
    gl.Begin(GL_LINES);
    GridLines(gl, samples, layout);
    gl.End();
}

// Also the plain draw of the analysis rows.
void DrawSolid(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, SampleMeshes& kept)
{
    DrawSolidMesh(gl, kept.Solid(samples, layout, options.FlatShading));
}

const DrawingModelTraits& ModelTraits(SurfaceModel model)
{
    // The enum can hold any int, so both bounds are checked before indexing.
    if (model < 0 || model >= static_cast<int>(kDrawingModels.size()))
        return kDrawingModels[kDottedModel];
    return kDrawingModels[model];
}

std::optional<SurfaceModel> SurfaceModelFromName(std::string_view name)
{
    return KeyOfName(kDrawingModels, &DrawingModelTraits::model, name);
}

} // namespace surfaces

#include "render/drawing_models.h"

#include "render/grid_drawing.h"
#include "render/solid_surface.h"

namespace surfaces {

namespace {

constexpr bool InItemOrder()
{
    for (std::size_t k = 0; k < kDrawingModels.size(); ++k)
        if (kDrawingModels[k].model != static_cast<SurfaceModel>(k))
            return false;
    return true;
}
static_assert(InItemOrder());

} // namespace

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

void DrawSolid(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, SampleMeshes& kept)
{
    DrawSolidMesh(gl, kept.Solid(samples, layout, options.FlatShading));
}

const DrawingModelTraits& ModelTraits(SurfaceModel model)
{
    if (model < 0 || model >= static_cast<int>(kDrawingModels.size()))
        return kDrawingModels[kDottedModel];
    return kDrawingModels[model];
}

std::optional<SurfaceModel> SurfaceModelFromName(std::string_view name)
{
    for (const DrawingModelTraits& traits : kDrawingModels)
        if (traits.name == name)
            return traits.model;
    return std::nullopt;
}

std::vector<std::string_view> SurfaceModelNames()
{
    std::vector<std::string_view> names;
    for (const DrawingModelTraits& traits : kDrawingModels)
        names.push_back(traits.name);
    return names;
}

} // namespace surfaces

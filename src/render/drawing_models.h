#pragma once

#include "geometry/point3.h"
#include "render/analysis_models.h"
#include "render/display_options.h"
#include "render/gl_api.h"
#include "surfaces/curvature.h"
#include "surfaces/sample_layout.h"
#include "surfaces/solid_mesh.h"

#include <array>
#include <optional>
#include <string_view>

namespace surfaces {

// What the program knows of each item of "Model select". A new model is a
// row here and its drawing routine.
struct DrawingModelTraits {
    SurfaceModel model;
    // The radio item's text, and the model's name on the command line.
    std::string_view label;
    std::string_view name;
    // Draws the samples of layout in the caller's colour. What a model
    // derives from the samples (faces, normals) it takes from kept, which
    // holds it from one frame to the next until the samples change.
    void (*draw)(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
        const DisplayOptions& options, SampleMeshes& kept);
    // The model fills faces. Line smoothing is switched off while it draws
    // them (it does not change filled faces, but sends a software renderer
    // such as Mesa's llvmpipe down a slow path for every triangle) and on
    // again for the lines drawn after them.
    bool filled = false;
    // An analysis model: draws from the exact normals and curvatures of the
    // samples instead (the frame computes them once per evaluation); draw is
    // then what it shows when they cannot be had. Null for the others.
    void (*drawAnalysed)(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
        const DisplayOptions& options, const GridCurvatures& grid)
        = nullptr;
};

void DrawDotted(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions&, SampleMeshes&);
void DrawWire(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions&, SampleMeshes&);
void DrawSolid(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options, SampleMeshes& kept);

// In item order: kDrawingModels[k].model == k.
inline constexpr std::array<DrawingModelTraits, 7> kDrawingModels = { {
    { kDottedModel, "Dotted", "dotted", &DrawDotted, false },
    { kWireModel, "Wire", "wire", &DrawWire, false },
    { kSolidModel, "Solid", "solid", &DrawSolid, true },
    { kGaussianModel, "Gaussian", "gaussian", &DrawSolid, true, &DrawGaussian },
    { kMeanModel, "Mean", "mean", &DrawSolid, true, &DrawMean },
    { kCurvatureModel, "Max curvature", "curvature", &DrawSolid, true, &DrawMaxCurvature },
    { kZebraModel, "Zebra", "zebra", &DrawSolid, true, &DrawZebra },
} };

// The row of model; the dotted one for a value that is no model.
const DrawingModelTraits& ModelTraits(SurfaceModel model);

// The model with the given command-line name.
std::optional<SurfaceModel> SurfaceModelFromName(std::string_view name);

} // namespace surfaces

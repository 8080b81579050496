#pragma once

#include "geometry/point3.h"
#include "render/analysis_models.h"
#include "render/display_options.h"
#include "render/gl_api.h"
#include "surfaces/curvature.h"
#include "surfaces/sample_layout.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace surfaces {

// What the program knows of each item of "Model select". A new model is a
// row here and its drawing routine.
struct DrawingModelTraits {
    SurfaceModel model;
    // The radio item's text, and the model's name on the command line.
    std::string_view label;
    std::string_view name;
    // Draws the samples of layout in the caller's colour.
    void (*draw)(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
        const DisplayOptions& options);
    // An analysis model: draws from the exact normals and curvatures of the
    // samples instead (the frame computes them once per evaluation); draw is
    // then what it shows when they cannot be had. Null for the others.
    void (*drawAnalysed)(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
        const DisplayOptions& options, const GridCurvatures& grid)
        = nullptr;
};

void DrawDotted(
    GlApi& gl, const Point3* const* samples, const SampleLayout& layout, const DisplayOptions&);
void DrawWire(
    GlApi& gl, const Point3* const* samples, const SampleLayout& layout, const DisplayOptions&);
void DrawSolid(GlApi& gl, const Point3* const* samples, const SampleLayout& layout,
    const DisplayOptions& options);

// In item order: kDrawingModels[k].model == k.
inline constexpr std::array<DrawingModelTraits, 7> kDrawingModels = { {
    { kDottedModel, "Dotted", "dotted", &DrawDotted },
    { kWireModel, "Wire", "wire", &DrawWire },
    { kSolidModel, "Solid", "solid", &DrawSolid },
    { kGaussianModel, "Gaussian", "gaussian", &DrawSolid, &DrawGaussian },
    { kMeanModel, "Mean", "mean", &DrawSolid, &DrawMean },
    { kCurvatureModel, "Max curvature", "curvature", &DrawSolid, &DrawMaxCurvature },
    { kZebraModel, "Zebra", "zebra", &DrawSolid, &DrawZebra },
} };

// The row of model; the dotted one for a value that is no model.
const DrawingModelTraits& ModelTraits(SurfaceModel model);

// The model with the given command-line name.
std::optional<SurfaceModel> SurfaceModelFromName(std::string_view name);
// Every name, in item order.
std::vector<std::string_view> SurfaceModelNames();

} // namespace surfaces

#pragma once

namespace surfaces {

// The items of "Model select", in their order; drawing_models.h says how each
// one draws.
enum SurfaceModel : int {
    kDottedModel = 0,
    kWireModel = 1,
    kSolidModel = 2, // filled, lit faces
    // The analysis models: lit faces coloured by the Gaussian curvature, the
    // mean curvature, the largest principal curvature in size, or reflection
    // stripes (zebra).
    kGaussianModel = 3,
    kMeanModel = 4,
    kCurvatureModel = 5,
    kZebraModel = 6,
};

// How the frame shows the surface; read by every frame.
struct DisplayOptions {
    bool ShowPolygon = false; // "Show control polygon"
    bool ShowVertices = true; // "Show vertices"
    SurfaceModel Model = kDottedModel; // "Model select"
    // "Shading type" is "Flat": the solid model then gives each face one
    // normal instead of one per sample. The GL shade model is set with it.
    bool FlatShading = false;
    // "Antialiased lines": GL_LINE_SMOOTH for the wire, the control polygon
    // and every other line. Filled faces are drawn without it either way
    // (DrawingModelTraits::filled).
    bool SmoothLines = true;
    // The curvature models colour [-CurvatureRange, CurvatureRange] from
    // blue through white to red; 0 takes the 95th percentile of |value|.
    double CurvatureRange = 0;
    // "Show span joints": the joint lines over every model.
    bool ShowJoints = false;
    // "Headlight": light 1 at the eye instead of the original place.
    bool Headlight = false;
    // The control point picked for editing, drawn highlighted; -1: none.
    int PickedRow = -1;
    int PickedColumn = -1;

    bool operator==(const DisplayOptions&) const = default;
};

} // namespace surfaces

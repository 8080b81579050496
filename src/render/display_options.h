#pragma once

namespace surfaces {

// The items of "Model select", in their order; drawing_models.h says how each
// one draws.
enum SurfaceModel : int {
    kDottedModel = 0,
    kWireModel = 1,
    kSolidModel = 2, // filled, lit faces
};

// How the frame shows the surface; read by every frame.
struct DisplayOptions {
    bool ShowPolygon = false; // "Show control polygon"
    bool ShowVertices = true; // "Show vertices"
    SurfaceModel Model = kDottedModel; // "Model select"
    // "Shading type" is "Flat": the solid model then gives each face one
    // normal instead of one per sample. The GL shade model is set with it.
    bool FlatShading = false;
    // The control point picked for editing, drawn highlighted; -1: none.
    int PickedRow = -1;
    int PickedColumn = -1;

    bool operator==(const DisplayOptions&) const = default;
};

} // namespace surfaces

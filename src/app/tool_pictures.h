#pragma once

#include <QIcon>

namespace surfaces {

// The pictures of the tool bar buttons, drawn in code, dark on a transparent
// ground: a circular arrow (rotate), a magnifying glass (zoom) and a house
// (reset view, like the Home key).
QIcon RotatePicture();
QIcon ZoomPicture();
QIcon ResetViewPicture();
// A cross hair with a dot at its centre (probe a point).
QIcon ProbePicture();
// A point with four arrows: the Edit mode.
QIcon EditPicture();

} // namespace surfaces

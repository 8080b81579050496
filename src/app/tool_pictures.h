#pragma once

#include <QIcon>

// The pictures of the rotate and zoom buttons, drawn in code: a circular
// arrow and a magnifying glass, dark on a transparent ground.
QIcon RotatePicture();
QIcon ZoomPicture();

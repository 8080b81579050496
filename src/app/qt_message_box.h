#pragma once

namespace surfaces {

// Routes the viewer's message boxes to modal QMessageBox windows with no
// owner window and an OK button.
void InstallQtMessageBoxes();

} // namespace surfaces

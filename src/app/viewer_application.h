#pragma once

namespace surfaces {

// The application title, shown on the task bar and as the About box caption.
inline constexpr const char* kApplicationTitle = "Surfaces";

// Asks for the view's pixel format by default (double-buffered RGBA with a
// depth buffer, a compatibility profile for the immediate-mode drawing).
// Must run before the application object and any window exist.
void SetViewerSurfaceFormat();
// Names the running application with the title. Needs the application object.
void SetViewerTitle();

} // namespace surfaces

#pragma once

namespace surfaces {

// Starts the interactive viewer and runs its message loop; returns the exit status.
int RunViewer(int argc, char** argv);

} // namespace surfaces

#pragma once

namespace surfaces {

// Starts the interactive viewer and runs its message loop; returns the exit
// status. With netFile the window opens that net file first.
int RunViewer(int argc, char** argv, const char* netFile = nullptr);

} // namespace surfaces

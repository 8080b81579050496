#pragma once

// Runs the command-line commands of the viewer (export, help); returns the
// process exit status.
int RunCommandLine(int argc, char** argv);

#pragma once

#include "cli/export_options.h"
#include "surfaces/surface_engine.h"

#include <string>
#include <vector>

namespace surfaces {

// Builds and evaluates a surface the way the viewer does, without the command
// line: Density, SeedRandom(seed), CreateNet(6, 6), the parameters, then the
// evaluator. The oracle for what an export must contain. The sample grid is
// filled with NaN before the evaluator runs, so IsWritten tells which samples
// the evaluator wrote.
void EvaluateDirectly(SurfaceEngine& engine, const ExportOptions& options, std::uint32_t seed);

// One data line of the exported CSV.
struct CsvPoint {
    std::string grid; // "net" or "samp"
    int row = 0;
    int col = 0;
    double x = 0, y = 0, z = 0;
};

// Reads the data lines of an exported CSV back (the header line is skipped).
// A malformed line fails the test.
std::vector<CsvPoint> ReadCsvPoints(const std::string& csv);

// The lines of a text, without their '\n'.
std::vector<std::string> SplitLines(const std::string& text);

// Whether the evaluator wrote this sample (see EvaluateDirectly).
bool IsWritten(const Point3& sample);

// Whether p holds exactly the doubles x, y, z, bit for bit.
bool SameBits(const Point3& p, double x, double y, double z);

} // namespace surfaces

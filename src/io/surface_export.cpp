#include "io/surface_export.h"

#include "io/number_text.h"
#include "support/named_rows.h"
#include "surfaces/curvature.h"
#include "surfaces/grid_normals.h"
#include "surfaces/surface_kinds.h"

#include <charconv>
#include <vector>

namespace surfaces {

namespace {

// Appends value with 17 significant digits: enough for any double to read
// back bit for bit.
void AppendDouble(std::string& text, double value)
{
    text += NumberWithDigits(value, 17);
}

// Appends the shortest text that reads back to the same float.
void AppendFloat(std::string& text, float value)
{
    text += ShortestNumber(value);
}

void AppendInt(std::string& text, long long value)
{
    text += ShortestNumber(value);
}

// "x<sep>y<sep>z"
void AppendPoint(std::string& text, const Point3& p, char separator)
{
    AppendDouble(text, p.x);
    text += separator;
    AppendDouble(text, p.y);
    text += separator;
    AppendDouble(text, p.z);
}

void AppendCsvLine(std::string& text, const char* grid, int row, int col, const Point3& p)
{
    text += grid;
    text += ',';
    AppendInt(text, row);
    text += ',';
    AppendInt(text, col);
    text += ',';
    AppendPoint(text, p, ',');
    text += '\n';
}

// "v x y z", or "vn x y z" for a normal.
void AppendObjVertex(std::string& text, const Point3& p, const char* keyword = "v")
{
    text += keyword;
    text += ' ';
    AppendPoint(text, p, ' ');
    text += '\n';
}

// An OBJ element line: keyword, then the 1-based vertex indices; "i//i" when
// vertex i has normal i.
void AppendObjElement(std::string& text, const char* keyword, const std::vector<int>& indices,
    ObjNormals normals = ObjNormals::kNone)
{
    text += keyword;
    for (int index : indices) {
        text += ' ';
        AppendInt(text, index);
        if (normals != ObjNormals::kNone) {
            text += "//";
            AppendInt(text, index);
        }
    }
    text += '\n';
}

// Calls visit(l, k) for every written sample, row-major: the order of the
// samples in both formats.
template <typename Visit> void ForEachEvaluatedSample(const SurfaceEngine& engine, Visit visit)
{
    const SampleLayout layout = engine.Layout();
    for (int l = 0; l < layout.rows; ++l) {
        for (int k = 0, length = layout.RowLength(l); k < length; ++k)
            visit(l, k);
    }
}

// The 1-based OBJ index of every sample in the order they are written,
// Samp[l][k] at [l * SampCols + k]; 0 for a sample that is not written.
std::vector<int> SampleIndices(const SurfaceEngine& engine)
{
    std::vector<int> indices(static_cast<std::size_t>(engine.SampRows) * engine.SampCols, 0);
    int next = 1;
    ForEachEvaluatedSample(engine,
        [&](int l, int k) { indices[static_cast<std::size_t>(l) * engine.SampCols + k] = next++; });
    return indices;
}

// Faces of the grid cell with corner (l, k), counter-clockwise seen from +z
// (l runs along x, k along y):
//
//   (l, k+1) d --- c (l+1, k+1)
//            |   / |
//            |  /  |
//   (l, k)   a --- b (l+1, k)
//
// A quad a b c d when all four samples are written. In the triangular layout
// the cell is split into a b d and b c d, each kept when its three samples
// are written, so the faces cover the written triangle and nothing else.
void AppendCellFaces(std::string& text, const SurfaceEngine& engine,
    const std::vector<int>& indices, ObjNormals normals, int l, int k)
{
    const auto at = [&](int row, int col) {
        return indices[static_cast<std::size_t>(row) * engine.SampCols + col];
    };
    const int a = at(l, k), b = at(l + 1, k), c = at(l + 1, k + 1), d = at(l, k + 1);
    if (!engine.Layout().triangular) {
        AppendObjElement(text, "f", { a, b, c, d }, normals);
        return;
    }
    if (a && b && d)
        AppendObjElement(text, "f", { a, b, d }, normals);
    if (b && c && d)
        AppendObjElement(text, "f", { b, c, d }, normals);
}

void AppendObjHeader(std::string& text, const SurfaceEngine& engine)
{
    text += "# surfaces export: kind ";
    text += SurfaceKindName(engine.SurfKind);
    text += ", seed ";
    AppendInt(text, engine.Seed);
    text += ", density ";
    AppendInt(text, engine.Density);
    text += " (";
    AppendInt(text, engine.SampRows);
    text += " x ";
    AppendInt(text, engine.SampCols);
    text += " samples), beta1 ";
    AppendFloat(text, engine.Beta1);
    text += ", beta2 ";
    AppendFloat(text, engine.Beta2);
    text += ", tension ";
    AppendFloat(text, engine.TensionA);
    text += '\n';
}

// Object "control_net": the net points after the firstIndex - 1 earlier
// vertices, one polyline along each net row and each net column.
void AppendObjControlNet(std::string& text, const SurfaceEngine& engine, int firstIndex)
{
    text += "o control_net\n";
    for (int i = 0; i < engine.NetRows; ++i) {
        for (int j = 0; j < engine.NetCols; ++j)
            AppendObjVertex(text, engine.Net[i][j]);
    }
    const auto index = [&](int i, int j) { return firstIndex + i * engine.NetCols + j; };
    std::vector<int> line;
    for (int i = 0; i < engine.NetRows; ++i) {
        line.clear();
        for (int j = 0; j < engine.NetCols; ++j)
            line.push_back(index(i, j));
        AppendObjElement(text, "l", line);
    }
    for (int j = 0; j < engine.NetCols; ++j) {
        line.clear();
        for (int i = 0; i < engine.NetRows; ++i)
            line.push_back(index(i, j));
        AppendObjElement(text, "l", line);
    }
}

// The exact normal of every sample, row-major like SampleNormals.
std::vector<Point3> ExactNormals(const SurfaceEngine& engine)
{
    const GridCurvatures grid = AnalyseGrid(engine);
    std::vector<Point3> normals(
        static_cast<std::size_t>(engine.SampRows) * engine.SampCols, Point3(0, 0, 1));
    for (std::size_t k = 0; k < grid.samples.size() && k < normals.size(); ++k)
        normals[k] = grid.samples[k].normal;
    return normals;
}

} // namespace

std::optional<ExportFormat> ExportFormatFromName(std::string_view name)
{
    return KeyOfName(kExportFormats, &ExportFormatTraits::format, name);
}

const ExportFormatTraits& ExportFormatRow(ExportFormat format)
{
    for (const ExportFormatTraits& row : kExportFormats)
        if (row.format == format)
            return row;
    return kExportFormats.front();
}

std::optional<ExportFormat> ExportFormatFromPath(std::string_view path)
{
    const auto endsWith = [&](std::string_view extension) {
        if (extension.empty() || path.size() < extension.size() + 1)
            return false;
        const std::string_view tail = path.substr(path.size() - extension.size());
        if (path[path.size() - extension.size() - 1] != '.')
            return false;
        for (std::size_t k = 0; k < tail.size(); ++k) {
            const char c = tail[k];
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != extension[k])
                return false;
        }
        return true;
    };
    for (const ExportFormatTraits& row : kExportFormats)
        if (endsWith(row.name) || endsWith(row.otherExtension))
            return row.format;
    return std::nullopt;
}

std::optional<SurfaceFile> FormatTextFile(
    const SurfaceEngine& engine, ExportFormat format, ObjNormals normals, std::string& failure)
{
    if (format == ExportFormat::kCsv)
        return SurfaceFile { FormatSurfaceCsv(engine), {} };
    if (format == ExportFormat::kObj)
        return SurfaceFile { FormatSurfaceObj(engine, normals), {} };
    failure = std::string(ExportFormatRow(format).name) + " is written by the viewer program";
    return std::nullopt;
}

std::string FormatSurfaceCsv(const SurfaceEngine& engine)
{
    std::string text = "grid,row,col,x,y,z\n";
    for (int i = 0; i < engine.NetRows; ++i) {
        for (int j = 0; j < engine.NetCols; ++j)
            AppendCsvLine(text, "net", i, j, engine.Net[i][j]);
    }
    ForEachEvaluatedSample(
        engine, [&](int l, int k) { AppendCsvLine(text, "samp", l, k, engine.Samp[l][k]); });
    return text;
}

std::string FormatSurfaceObj(const SurfaceEngine& engine, ObjNormals normals)
{
    std::string text;
    AppendObjHeader(text, engine);
    text += "o surface\n";
    int written = 0;
    ForEachEvaluatedSample(engine, [&](int l, int k) {
        AppendObjVertex(text, engine.Samp[l][k]);
        ++written;
    });
    if (normals != ObjNormals::kNone) {
        const std::vector<Point3> perSample = normals == ObjNormals::kExact
            ? ExactNormals(engine)
            : SampleNormals(engine.Samp, engine.Layout());
        ForEachEvaluatedSample(engine, [&](int l, int k) {
            AppendObjVertex(
                text, perSample[static_cast<std::size_t>(l) * engine.SampCols + k], "vn");
        });
    }
    const std::vector<int> indices = SampleIndices(engine);
    for (int l = 0; l + 1 < engine.SampRows; ++l) {
        for (int k = 0; k + 1 < engine.SampCols; ++k)
            AppendCellFaces(text, engine, indices, normals, l, k);
    }
    AppendObjControlNet(text, engine, written + 1);
    return text;
}

std::string FormatSurface(const SurfaceEngine& engine, ExportFormat format)
{
    return format == ExportFormat::kObj ? FormatSurfaceObj(engine) : FormatSurfaceCsv(engine);
}

std::string FormatSurfaceCsvWithAnalysis(const SurfaceEngine& engine)
{
    std::string text = "grid,row,col,x,y,z,nx,ny,nz,K,H,k1,k2,degenerate\n";
    for (int i = 0; i < engine.NetRows; ++i) {
        for (int j = 0; j < engine.NetCols; ++j) {
            AppendCsvLine(text, "net", i, j, engine.Net[i][j]);
            text.insert(text.size() - 1, ",,,,,,,,");
        }
    }
    const GridCurvatures grid = AnalyseGrid(engine);
    ForEachEvaluatedSample(engine, [&](int l, int k) {
        AppendCsvLine(text, "samp", l, k, engine.Samp[l][k]);
        text.pop_back();
        Curvatures c;
        c.degenerate = true;
        if (static_cast<std::size_t>(l) * engine.SampCols + k < grid.samples.size())
            c = grid.At(l, k);
        text += ',';
        AppendPoint(text, c.normal, ',');
        for (double value : { c.K, c.H, c.k1, c.k2 }) {
            text += ',';
            AppendDouble(text, value);
        }
        text += c.degenerate ? ",1\n" : ",0\n";
    });
    return text;
}

std::string FormatSurfaceWithAnalysis(const SurfaceEngine& engine, ExportFormat format)
{
    return format == ExportFormat::kObj ? FormatSurfaceObj(engine, ObjNormals::kExact)
                                        : FormatSurfaceCsvWithAnalysis(engine);
}

} // namespace surfaces

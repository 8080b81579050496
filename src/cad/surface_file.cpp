/*
 * Picks the encoder for one export format: CSV and OBJ go to the text writer, STL, PLY and GLB to
 * the mesh encoder, STEP and IGES to the CAD writer. Each branch passes the caller's failure
 * string on, so the reason beside a nullopt is the one the chosen encoder gave. The mesh branch
 * leaves the result's note empty; the CAD branch fills it with the measured deviation.
 */
#include "cad/surface_file.h"

#include "cad/cad_export.h"
#include "io/mesh_export.h"
#include "io/number_text.h"

#include <charconv>

namespace surfaces {

namespace {

std::string DeviationNote(double deviation)
{
    return "largest distance of the samples from the written surface: "
        + NumberWithDigits(deviation, 3);
}

} // namespace

std::optional<SurfaceFile> FormatSurfaceFile(
    const SurfaceEngine& engine, ExportFormat format, ObjNormals normals, std::string& failure)
{
    switch (format) {
    case ExportFormat::kCsv:
    case ExportFormat::kObj:
        return FormatTextFile(engine, format, normals, failure);
    case ExportFormat::kStl:
    case ExportFormat::kPly:
    case ExportFormat::kGlb: {
        const MeshFormat mesh = format == ExportFormat::kStl ? MeshFormat::kStl
            : format == ExportFormat::kPly                   ? MeshFormat::kPly
                                                             : MeshFormat::kGlb;
        std::optional<std::string> bytes = EncodeMesh(MeshOfSurface(engine), mesh, failure);
        if (!bytes)
            return std::nullopt;
        return SurfaceFile { std::move(*bytes), {} };
    }
    case ExportFormat::kStep:
    case ExportFormat::kIges: {
        std::optional<CadFile> file = FormatSurfaceCad(
            engine, format == ExportFormat::kStep ? CadFormat::kStep : CadFormat::kIges, failure);
        if (!file)
            return std::nullopt;
        return SurfaceFile { std::move(file->bytes), DeviationNote(file->largestDeviation) };
    }
    }
    // The switch has no default, so a compiler can warn when a new format lacks a case; a value
    // without a case ends here.
    failure = "unknown format";
    return std::nullopt;
}

} // namespace surfaces

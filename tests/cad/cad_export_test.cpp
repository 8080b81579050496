/*
 * Writes evaluated surfaces as STEP and IGES, reads them back with Open CASCADE and compares the
 * geometry with the engine's samples and, where one exists, an exact reference point. ReadCadFile
 * brings both formats into the same ReadBack, so one loop tests them alike. The description is
 * checked as well, since it states a largest distance that the test measures again. A control
 * point that is not finite has to give a reason instead of a file.
 */
#include "cad/cad_export.h"
#include "support/exact_surface_cases.h"
#include "support/temporary_folder.h"
#include "surfaces/exact_form.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#include <STEPControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <TColStd_HSequenceOfHAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <cstdlib>
#include <gtest/gtest.h>

namespace surfaces {

namespace {

using namespace exact_cases;

// A file as a CAD tool reads it: its one face's surface and its description.
struct ReadBack {
    // Null when nothing was read or when the last face lies on another type of surface. With
    // several faces only the last one is kept, so check faces first.
    Handle(Geom_BSplineSurface) surface;
    int faces = 0;
    std::string description;
};

ReadBack ReadCadFile(const std::string& path, CadFormat format)
{
    ReadBack result;
    TopoDS_Shape shape;
    if (format == CadFormat::kStep) {
        STEPControl_Reader reader;
        // A file that cannot be read returns with zero faces, which the caller's check on the
        // count then reports.
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return result;
        // The transfer turns the file's entities into shapes; before it, OneShape has nothing to
        // return.
        reader.TransferRoots();
        shape = reader.OneShape();
        // The reader hands out its model as the base type, so the handle is cast down to the STEP
        // model that the header needs.
        APIHeaderSection_MakeHeader header(Handle(StepData_StepModel)::DownCast(reader.Model()));
        // Open CASCADE counts from 1, so k includes NbDescription. These parts are joined without
        // a separator, unlike the IGES lines.
        for (int k = 1; k <= header.NbDescription(); ++k)
            result.description += header.DescriptionValue(k)->ToCString();
    } else {
        IGESControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return result;
        reader.TransferRoots();
        shape = reader.OneShape();
        // For IGES the description is taken from the start section, the readable text at the head
        // of the file.
        const Handle(TColStd_HSequenceOfHAsciiString) start
            = Handle(IGESData_IGESModel)::DownCast(reader.Model())->StartSection();
        // Its lines are broken between words.
        for (int k = 1; k <= start->Length(); ++k)
            result.description += (k > 1 ? " " : "") + std::string(start->Value(k)->ToCString());
    }
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        ++result.faces;
        // BRep_Tool::Surface applies the face's location, so points evaluated on the result are in
        // the coordinates of the whole shape.
        result.surface = Handle(Geom_BSplineSurface)::DownCast(
            BRep_Tool::Surface(TopoDS::Face(faces.Current())));
    }
    return result;
}

// The number after text in description, or NaN.
double NumberAfter(const std::string& description, const std::string& text)
{
    const std::size_t at = description.find(text);
    // NaN fails each comparison made with it, so a description without the text cannot pass
    // EXPECT_NEAR by chance.
    if (at == std::string::npos)
        return std::nan("");
    // strtod stops at the first character that is not part of a number: for the text "from: ",
    // "from: 0.5, seed 7" gives 0.5. If no number follows the text, the result is 0, not NaN.
    return std::strtod(description.c_str() + at + text.size(), nullptr);
}

} // namespace

TEST(CadExport, StepAndIgesReadBackToTheSurfaceAtEverySample)
{
    TemporaryFolder folder;
    for (const ExactCase& c : Cases({ 13 }))
        for (CadFormat format : { CadFormat::kStep, CadFormat::kIges }) {
            const std::string name = c.Name() + (format == CadFormat::kStep ? " STEP" : " IGES");
            // Given the file of an evaluated surface
            const auto engine = Evaluated(c);
            std::string failure;
            const std::optional<CadFile> file = FormatSurfaceCad(*engine, format, failure);
            ASSERT_TRUE(file) << name << ": " << failure;
            // The name has no extension and is the same for both formats, so ReadCadFile has to be
            // told which reader to use.
            const std::string path = folder / "surface";
            WriteFile(path, file->bytes);

            // When Open CASCADE reads it back
            const ReadBack read = ReadCadFile(path, format);

            // Then it holds one B-spline surface, which at every sample's
            // parameters is the scheme's surface; the viewer's samples lie
            // on it as closely as the viewer computes them, and the largest
            // distance of all samples is the one the description states
            ASSERT_EQ(read.faces, 1) << name;
            ASSERT_FALSE(read.surface.IsNull()) << name;
            // Each maximum starts at 0, so a case in which no sample has an exact reference passes
            // the worstExact check unmeasured.
            double worstExact = 0, worstViewer = 0, worstAll = 0;
            const SampleLayout layout = engine->Layout();
            // Rows can differ in length, so the inner bound is asked for row by row.
            for (int l = 0; l < layout.rows; ++l)
                for (int k = 0; k < layout.RowLength(l); ++k) {
                    const Point2 at = SampleParameters(*engine, l, k);
                    const gp_Pnt value = read.surface->Value(at.x, at.y);
                    const Point3 point(value.X(), value.Y(), value.Z());
                    const std::optional<Point3> reference = ExactReference(*engine, l, k);
                    if (reference)
                        worstExact = std::max(worstExact, Distance(point, *reference));
                    // Coons samples without an exact reference do not count towards the viewer's
                    // tolerance. They still count in worstAll, which has to cover the same samples
                    // as the stated distance.
                    if (c.kind != kCoons || reference)
                        worstViewer = std::max(worstViewer, Distance(point, engine->Samp[l][k]));
                    worstAll = std::max(worstAll, Distance(point, engine->Samp[l][k]));
                }
            EXPECT_LE(worstExact, ExactTolerance(*engine)) << name;
            EXPECT_LE(worstViewer, ViewerTolerance(*engine)) << name;
            const double stated = NumberAfter(read.description, " samples from this surface: ");
            // The stated number may be off by one percent: for a distance of 2e-6 that is 2e-8.
            // The added 1e-15 keeps the bound above zero when all distances are 0.
            EXPECT_NEAR(stated, worstAll, 0.01 * worstAll + 1e-15) << name << read.description;
            EXPECT_NE(read.description.find("kind " + std::string(SurfaceKindName(c.kind))
                          + ", seed " + std::to_string(c.seed)),
                std::string::npos)
                << name << read.description;
        }
}

TEST(CadExport, ASurfaceWithoutFiniteControlPointsIsRefused)
{
    auto engine = Evaluated({ kBezier, 7, 13 });
    // The NaN goes in after the evaluation and into one coordinate only, so a single bad number
    // has to be enough for a refusal.
    engine->Net[2][3].z = std::nan("");
    for (CadFormat format : { CadFormat::kStep, CadFormat::kIges }) {
        // A fresh string for each format, so the message of the first cannot satisfy the check of
        // the second.
        std::string failure;
        EXPECT_FALSE(FormatSurfaceCad(*engine, format, failure));
        EXPECT_NE(failure.find("not finite"), std::string::npos) << failure;
    }
}

} // namespace surfaces

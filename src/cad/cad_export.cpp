/*
 * Writes the engine's current surface as STEP or IGES text held in memory, using Open CASCADE. The
 * entry function refuses a missing surface or non-finite poles, builds a B-spline surface from the
 * exact form, measures how far the engine's samples lie from it and puts that distance into the
 * description stored in the file. STEP then gets a face and IGES the bare surface. The helpers
 * signal trouble by throwing Standard_Failure, which the entry function turns into the failure
 * text.
 */
#include "cad/cad_export.h"

#include "io/number_text.h"
#include "surfaces/exact_form.h"
#include "surfaces/surface_kinds.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESData_IGESWriter.hxx>
#include <IGESSelect_WorkLibrary.hxx>
#include <Interface_HArray1OfHAsciiString.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HSequenceOfHAsciiString.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <XSControl_WorkSession.hxx>
#include <charconv>
#include <cmath>
#include <mutex>
#include <sstream>

namespace surfaces {

namespace {

// 17 significant digits, with the point and exponent STEP and IGES need.
constexpr const char* kRealFormat = "%.16E";

bool IsFinite(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Copies the form into Open CASCADE arrays, which count from 1 here, so Pole(0, 0) becomes pole
// (1, 1). The knots are distinct values with separate multiplicities, and in each direction the
// multiplicities must add up to poles + degree + 1: a cubic with 4 poles and knots 0 and 1 needs 4
// and 4, since 8 = 4 + 3 + 1. The constructor throws when they do not agree.
Handle(Geom_BSplineSurface) SurfaceOf(const BSplineForm& form)
{
    TColgp_Array2OfPnt poles(1, form.polesU, 1, form.polesV);
    for (int i = 0; i < form.polesU; ++i)
        for (int j = 0; j < form.polesV; ++j) {
            const Point3& p = form.Pole(i, j);
            poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
        }
    const auto reals = [](const std::vector<double>& values) {
        TColStd_Array1OfReal array(1, static_cast<int>(values.size()));
        for (std::size_t k = 0; k < values.size(); ++k)
            array.SetValue(static_cast<int>(k) + 1, values[k]);
        return array;
    };
    const auto integers = [](const std::vector<int>& values) {
        TColStd_Array1OfInteger array(1, static_cast<int>(values.size()));
        for (std::size_t k = 0; k < values.size(); ++k)
            array.SetValue(static_cast<int>(k) + 1, values[k]);
        return array;
    };
    return new Geom_BSplineSurface(poles, reals(form.knotsU), reals(form.knotsV),
        integers(form.multsU), integers(form.multsV), form.degreeU, form.degreeV);
}

// The largest distance of a written sample from the surface at its
// parameters.
double LargestDeviation(const SurfaceEngine& engine, const Geom_BSplineSurface& surface)
{
    const SampleLayout layout = engine.Layout();
    double largest = 0;
    // Rows can differ in length, so the length is asked for each row.
    for (int l = 0; l < layout.rows; ++l)
        for (int k = 0; k < layout.RowLength(l); ++k) {
            // The sample is compared with the surface point at its own parameters, not with the
            // nearest point, so the result can exceed the true distance to the surface but never
            // understate it.
            const Point2 at = SampleParameters(engine, l, k);
            const Point3& s = engine.Samp[l][k];
            largest = std::max(largest, surface.Value(at.x, at.y).Distance(gp_Pnt(s.x, s.y, s.z)));
        }
    return largest;
}

std::string Description(const SurfaceEngine& engine, double deviation)
{
    const SampleLayout layout = engine.Layout();
    // Counted row by row because rows can differ in length; the sum need not equal the rows times
    // columns printed in the text.
    int samples = 0;
    for (int l = 0; l < layout.rows; ++l)
        samples += layout.RowLength(l);
    return "surfaces export: kind " + std::string(SurfaceKindName(engine.SurfKind)) + ", seed "
        + std::to_string(engine.Seed) + ", density " + std::to_string(engine.Density) + " ("
        + std::to_string(engine.SampRows) + " x " + std::to_string(engine.SampCols)
        + " samples), beta1 " + NumberWithDigits(engine.Beta1, 9) + ", beta2 "
        + NumberWithDigits(engine.Beta2, 9) + ", tension " + NumberWithDigits(engine.TensionA, 9)
        + "; " + std::string(ExactFormNote(engine.SurfKind)) + "; largest distance of the "
        + std::to_string(samples) + " samples from this surface: " + NumberWithDigits(deviation, 3);
}

std::string StepFile(const TopoDS_Face& face, const std::string& description)
{
    STEPControl_Writer writer;
    if (writer.Transfer(face, STEPControl_AsIs) != IFSelect_RetDone)
        throw Standard_Failure("the surface cannot be transferred to STEP");
    const Handle(StepData_StepModel) model = writer.Model();
    APIHeaderSection_MakeHeader header(model);
    header.SetName(new TCollection_HAsciiString("surface"));
    header.SetOriginatingSystem(new TCollection_HAsciiString("surfaces"));
    // The STEP header takes the description as a list of strings; this list runs from 1 to 1 and
    // holds the whole text as one entry.
    Handle(Interface_HArray1OfHAsciiString) lines = new Interface_HArray1OfHAsciiString(1, 1);
    lines->SetValue(1, new TCollection_HAsciiString(description.c_str()));
    header.SetDescription(lines);
    // Puts the header entries into the model, so it has to come before the model is sent to the
    // writer.
    header.Apply(model);

    StepData_StepWriter out(model);
    // The format applies to numbers as they are sent, so it must be set before SendModel.
    out.FloatWriter().SetFormat(kRealFormat);
    out.SendModel(Handle(StepData_Protocol)::DownCast(writer.WS()->Protocol()));
    std::ostringstream text;
    if (!out.Print(text))
        throw Standard_Failure("the STEP writer failed");
    return text.str();
}

std::string IgesFile(const Handle(Geom_BSplineSurface) & surface, const std::string& description)
{
    IGESControl_Writer writer("MM", 0);
    if (!writer.AddGeom(surface))
        throw Standard_Failure("the surface cannot be transferred to IGES");
    // Completes the IGES model, so it comes after the geometry was added and before the model is
    // written.
    writer.ComputeModel();
    const Handle(IGESData_IGESModel) model = writer.Model();
    // The start section: free text in lines of at most 72 characters, broken
    // between words (readers drop the spaces that end a line).
    Handle(TColStd_HSequenceOfHAsciiString) start = new TColStd_HSequenceOfHAsciiString();
    constexpr std::size_t kLine = 72;
    // Takes one line per pass. With 100 characters and the last usable space at index 70, the
    // first line holds characters 0 to 69, the space is skipped, and the second line holds the 29
    // characters from index 71.
    for (std::size_t at = 0; at < description.size();) {
        std::size_t end = std::min(at + kLine, description.size());
        if (end < description.size()) {
            // The search starts at end itself, so a space right after 72 characters still allows a
            // full line.
            const std::size_t space = description.rfind(' ', end);
            // A space before this line's start belongs to an earlier line, and taking it would
            // make end - at wrap around to a huge length. A word longer than the line is cut at 72
            // characters instead.
            if (space != std::string::npos && space > at)
                end = space;
        }
        start->Append(new TCollection_HAsciiString(description.substr(at, end - at).c_str()));
        at = end;
        // Drops the blanks at the break, so that the next line starts with a word and trailing
        // blanks make no empty line.
        while (at < description.size() && description[at] == ' ')
            ++at;
    }
    // False lets the model share the list instead of copying it; the list is not changed after
    // this.
    model->SetStartSection(start, Standard_False);

    IGESData_IGESWriter out(model);
    out.FloatWriter().SetFormat(kRealFormat);
    out.SendModel(IGESSelect_WorkLibrary::DefineProtocol());
    std::ostringstream text;
    if (!out.Print(text))
        throw Standard_Failure("the IGES writer failed");
    return text.str();
}

} // namespace

std::optional<CadFile> FormatSurfaceCad(
    const SurfaceEngine& engine, CadFormat format, std::string& failure)
{
    // Checked first because the deviation is measured on the engine's sample grid.
    if (engine.SurfKind == kNoSurface || !engine.HasGrids()) {
        failure = "there is no surface to write";
        return std::nullopt;
    }
    const BSplineForm form = ExactForm(engine);
    for (const Point3& pole : form.poles)
        if (!IsFinite(pole)) {
            failure = "the surface has control points that are not finite numbers";
            return std::nullopt;
        }
    // Open CASCADE's data exchange keeps session state in static tables.
    static std::mutex exchange;
    // One mutex for the whole process, held until the function returns, so exports from several
    // threads run one after another.
    const std::lock_guard<std::mutex> lock(exchange);
    // The translators report their statistics on the standard output, which
    // may be the file itself: nothing of theirs is printed.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    try {
        const Handle(Geom_BSplineSurface) surface = SurfaceOf(form);
        CadFile file;
        // Measured before the text is made, because the description quotes it.
        file.largestDeviation = LargestDeviation(engine, *surface);
        file.description = Description(engine, file.largestDeviation);
        if (format == CadFormat::kStep) {
            // STEP is given a shape, so the surface is wrapped in a face first; 1e-7 is the
            // tolerance for treating a collapsed edge as degenerate.
            BRepBuilderAPI_MakeFace face(surface, 1e-7);
            if (!face.IsDone())
                throw Standard_Failure("the surface cannot be made a face");
            file.bytes = StepFile(face.Face(), file.description);
        } else {
            file.bytes = IgesFile(surface, file.description);
        }
        return file;
    } catch (const Standard_Failure& error) {
        // Open CASCADE's own errors and those thrown by the helpers arrive here alike; exceptions
        // of other types pass on to the caller.
        failure = std::string("the surface cannot be written: ") + error.GetMessageString();
        return std::nullopt;
    }
}

} // namespace surfaces

// Saving what the window shows: the surface as a mesh or a point list, and the
// view as a picture. Each asks for a file name, writes the file atomically
// and reports a failure in a message box naming the file and the reason.
#include "app/form1.h"
#include "app/view_picture.h"
#include "app/window_questions.h"
#include "cad/surface_file.h"
#include "io/atomic_file.h"
#include "io/surface_export.h"
#include "render/png_image.h"
#include "support/message_box.h"
#include "surfaces/surface_kinds.h"

#include <QFile>
#include <QGuiApplication>

namespace surfaces {

namespace {

const QString kPngFilter = QStringLiteral("PNG picture (*.png)");

QString Latin1(std::string_view text)
{
    return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

// "OBJ mesh with normals (*.obj)", "STEP exact B-spline surface (*.step *.stp)".
QString ExportFilter(const ExportFormatTraits& format)
{
    QString patterns = QStringLiteral("*.") + Latin1(format.name);
    if (!format.otherExtension.empty())
        patterns += QStringLiteral(" *.") + Latin1(format.otherExtension);
    return Latin1(format.description) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

// OBJ first, as the dialog has always proposed it, then the other formats in
// the table's order.
QStringList ExportFilters()
{
    QStringList filters { ExportFilter(ExportFormatRow(ExportFormat::kObj)) };
    for (const ExportFormatTraits& format : kExportFormats)
        if (format.format != ExportFormat::kObj)
            filters.push_back(ExportFilter(format));
    return filters;
}

// The file's extension decides; a name without a known one takes the format
// of the filter chosen in the dialog, OBJ when none.
ExportFormat ExportFormatFor(const SaveFileAnswer& answer)
{
    if (const auto format = ExportFormatFromPath(answer.path.toStdString()))
        return *format;
    for (const ExportFormatTraits& format : kExportFormats)
        if (answer.filter == ExportFilter(format))
            return format.format;
    return ExportFormat::kObj;
}

// "bezier-seed1766400123.obj": what the file shows and how to get it back.
QString ProposedName(const TForm1& form, const char* extension)
{
    return QStringLiteral("%1-seed%2.%3")
        .arg(QString::fromUtf8(SurfaceKindName(form.SurfKind).data(),
            static_cast<qsizetype>(SurfaceKindName(form.SurfKind).size())))
        .arg(form.Seed)
        .arg(QLatin1String(extension));
}

void ReportFailure(const std::string& message, const char* caption)
{
    ShowMessageBox(message, caption, MessageIcon::Exclamation);
}

// Writes content to path, or reports why it could not.
void WriteOrReport(const QString& path, std::string_view content, const char* caption)
{
    if (const std::optional<std::string> failure
        = WriteFileAtomically(QFile::encodeName(path).toStdString(), content))
        ReportFailure(*failure, caption);
}

// The kinds of file dialog whose last folder the window keeps.
const QString kExportDialog = QStringLiteral("export");
const QString kPictureDialog = QStringLiteral("picture");

constexpr const char* kExportCaption = "EXPORT ERROR";
constexpr const char* kPictureCaption = "PICTURE ERROR";

} // namespace

bool TForm1::ReadyToSave(const char* what)
{
    if (SurfKind != kNoSurface && Recalc)
        DrawScene();
    if (SurfKind != kNoSurface && HasGrids())
        return true;
    ShowMessageBox(std::string("There is no surface to ") + what + " yet: choose a surface first.",
        QGuiApplication::applicationDisplayName().toStdString(), MessageIcon::Information);
    return false;
}

void TForm1::ExportSurfaceClick()
{
    if (!ReadyToSave("export"))
        return;
    const std::optional<SaveFileAnswer> answer = AskSaveFileName(this,
        { QStringLiteral("Export surface"), ProposedPath(kExportDialog, ProposedName(*this, "obj")),
            ExportFilters() });
    if (!answer)
        return;
    RememberFolder(kExportDialog, answer->path);
    std::string failure;
    const std::optional<SurfaceFile> file
        = FormatSurfaceFile(*this, ExportFormatFor(*answer), ObjNormals::kPerSample, failure);
    if (!file) {
        ReportFailure(
            "cannot write " + QFile::encodeName(answer->path).toStdString() + ": " + failure,
            kExportCaption);
        return;
    }
    WriteOrReport(answer->path, file->bytes, kExportCaption);
}

void TForm1::SavePictureClick()
{
    if (!ReadyToSave("save as a picture"))
        return;
    const std::optional<SaveFileAnswer> answer = AskSaveFileName(this,
        { QStringLiteral("Save picture"), ProposedPath(kPictureDialog, ProposedName(*this, "png")),
            { kPngFilter } });
    if (!answer)
        return;
    RememberFolder(kPictureDialog, answer->path);
    const std::string path = QFile::encodeName(answer->path).toStdString();
    const std::variant<FramePicture, std::string> picture = PictureOfView(*this);
    if (const std::string* reason = std::get_if<std::string>(&picture)) {
        ReportFailure("cannot save " + path + ": " + *reason, kPictureCaption);
        return;
    }
    const std::optional<std::string> png = EncodePng(std::get<FramePicture>(picture));
    if (!png) {
        ReportFailure(
            "cannot save " + path + ": the picture cannot be encoded as PNG", kPictureCaption);
        return;
    }
    WriteOrReport(answer->path, *png, kPictureCaption);
}

} // namespace surfaces

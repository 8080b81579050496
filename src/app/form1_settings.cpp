// The settings the window keeps between runs: its size and place, the
// folders its file dialogs last saved to, the drawing model and shading and
// the two display switches. A kept value that is not one the window can
// show (a hand-edited or older file) is passed over for the default.
#include "app/form1.h"
#include "app/radio_group.h"
#include "app/viewer_settings.h"
#include "app/window_centre.h"
#include "render/drawing_models.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace surfaces {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kModelKey = QStringLiteral("display/model");
const QString kShadingKey = QStringLiteral("display/shading");
const QString kVerticesKey = QStringLiteral("display/vertices");
const QString kPolygonKey = QStringLiteral("display/polygon");
const QString kFlat = QStringLiteral("flat");
const QString kSmooth = QStringLiteral("smooth");

QString FolderKey(const QString& dialog)
{
    return QStringLiteral("folders/") + dialog;
}

// "true" or "false" as the settings file writes them; anything else is no
// kept value.
std::optional<bool> KeptSwitch(const QSettings& settings, const QString& key)
{
    const QString text = settings.value(key).toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

QString ModelName(int index)
{
    const std::string_view name = ModelTraits(static_cast<SurfaceModel>(index)).name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

bool TForm1::RestoreSettings()
{
    const std::unique_ptr<QSettings> settings = OpenViewerSettings();
    if (const std::optional<SurfaceModel> model
        = SurfaceModelFromName(settings->value(kModelKey).toString().toStdString()))
        Model->setItemIndex(static_cast<int>(*model));
    const QString shading = settings->value(kShadingKey).toString();
    if (shading == kFlat || shading == kSmooth)
        Shader->setItemIndex(shading == kFlat ? 0 : 1);
    if (const std::optional<bool> shown = KeptSwitch(*settings, kVerticesKey))
        vertex->setChecked(*shown);
    if (const std::optional<bool> shown = KeptSwitch(*settings, kPolygonKey))
        poly->setChecked(*shown);
    const QByteArray geometry = settings->value(kGeometryKey).toByteArray();
    return !geometry.isEmpty() && restoreGeometry(geometry);
}

void TForm1::SaveSettings()
{
    const std::unique_ptr<QSettings> settings = OpenViewerSettings();
    settings->setValue(kGeometryKey, saveGeometry());
    settings->setValue(kModelKey, ModelName(Model->itemIndex()));
    settings->setValue(kShadingKey, Shader->itemIndex() == 0 ? kFlat : kSmooth);
    settings->setValue(kVerticesKey, vertex->isChecked());
    settings->setValue(kPolygonKey, poly->isChecked());
}

void TForm1::ShowDefaultDisplayOptions()
{
    Model->setItemIndex(0);
    Shader->setItemIndex(1);
    View().Gl().ShadeModel(GL_SMOOTH);
    vertex->setChecked(true);
    poly->setChecked(false);
}

// The defaults at once, as at a first start: the start size in the middle
// of the screen, the display options, no kept folders.
void TForm1::ResetSettingsClick()
{
    OpenViewerSettings()->clear();
    ShowDefaultDisplayOptions();
    showNormal();
    resize(kOuterWidth - kFrameWidth, kOuterHeight - kFrameHeight + menuBar()->sizeHint().height());
    CentreOnScreen();
    DrawScene();
}

QString TForm1::ProposedPath(const QString& dialog, const QString& name) const
{
    const QString folder = OpenViewerSettings()->value(FolderKey(dialog)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return name;
    return QDir(folder).filePath(name);
}

void TForm1::RememberFolder(const QString& dialog, const QString& path)
{
    OpenViewerSettings()->setValue(FolderKey(dialog), QFileInfo(path).absolutePath());
}

} // namespace surfaces

/*
 * Creates a new settings object that the caller owns; the title names both the folder and the
 * file.
 */
#include "app/viewer_settings.h"

#include "app/viewer_application.h"

namespace surfaces {

std::unique_ptr<QSettings> OpenViewerSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
        QString::fromLatin1(kApplicationTitle), QString::fromLatin1(kApplicationTitle));
}

} // namespace surfaces

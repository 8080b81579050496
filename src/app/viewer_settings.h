#pragma once

#include <QSettings>
#include <memory>

namespace surfaces {

// The viewer's kept settings: an INI file in the user's configuration
// folder (on Linux ~/.config/Surfaces/Surfaces.ini). Tests point
// QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ...) at a
// folder of their own before any window exists.
std::unique_ptr<QSettings> OpenViewerSettings();

} // namespace surfaces

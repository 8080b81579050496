#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace surfaces {

// Opens a document in the desktop's program for it (QDesktopServices);
// false when none could be started. Replaceable, so that tests see the
// address instead of starting a browser.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Installs the opener and returns the previous one; an empty one restores
// QDesktopServices.
UrlOpener SetUrlOpener(UrlOpener opener);
bool OpenUrl(const QUrl& url);

// The README's section on using the viewer: the README beside the program,
// or the one of the source tree it was built from, with the section's
// anchor. An empty address when neither exists.
QUrl UsageHelpUrl();

// The anchor of the README's "Using the viewer" heading.
inline constexpr const char* kUsageSection = "using-the-viewer";

} // namespace surfaces

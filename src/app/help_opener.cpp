/*
 * Hands addresses to a replaceable opener, which starts as the desktop's own, and finds the README
 * address to give it.
 */
#include "app/help_opener.h"

#include "support/replaceable_function.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace surfaces {

namespace {

bool OpenWithDesktop(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

ReplaceableFunction<UrlOpener>& CurrentOpener()
{
    // Built on first use, so setting or calling the opener does not depend on the order in which
    // static objects are initialised.
    static ReplaceableFunction<UrlOpener> opener(OpenWithDesktop);
    return opener;
}

} // namespace

UrlOpener SetUrlOpener(UrlOpener opener)
{
    return CurrentOpener().Replace(std::move(opener));
}

bool OpenUrl(const QUrl& url)
{
    return CurrentOpener()(url);
}

QUrl UsageHelpUrl()
{
    const QString besideProgram
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("README.md"));
    const QString sourceTree = QStringLiteral(SURFACES_README);
    // The copy beside the program is tried first; isFile() passes over a folder of that name.
    for (const QString& path : { besideProgram, sourceTree })
        if (QFileInfo(path).isFile()) {
            QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
            url.setFragment(QString::fromLatin1(kUsageSection));
            return url;
        }
    return {};
}

} // namespace surfaces

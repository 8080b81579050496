// No lost work: the recovery file. Each viewer process keeps its own,
// "recovery-<pid>.json" (a net file) in the user's data folder, rewritten
// atomically after every change while there is unsaved work and removed
// when there is none, on a save and on a clean exit. A file whose process
// no longer runs was left by a crash or a kill; the next start offers it.
#include "app/form1.h"
#include "app/window_questions.h"
#include "io/atomic_file.h"
#include "io/net_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUndoStack>
#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace surfaces {

namespace {

const QString kRecoveryPrefix = QStringLiteral("recovery-");
const QString kRecoverySuffix = QStringLiteral(".json");

QString RecoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// Whether the process with this id still runs (a file of a running viewer
// is its own, not a leftover).
bool Running(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

void TForm1::EnableRecovery()
{
    const QString folder = RecoveryFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    recoveryPath_ = QDir(folder).filePath(
        kRecoveryPrefix + QString::number(QCoreApplication::applicationPid()) + kRecoverySuffix);
    WriteRecovery();
}

void TForm1::WriteRecovery()
{
    if (recoveryPath_.isEmpty())
        return;
    if (!HasUnsavedWork())
        return RemoveRecovery();
    // A failed write leaves the previous recovery file; the work itself is
    // still in the window.
    WriteFileAtomically(
        QFile::encodeName(recoveryPath_).toStdString(), FormatNetFile(Commands().State()));
}

void TForm1::RemoveRecovery()
{
    if (!recoveryPath_.isEmpty())
        QFile::remove(recoveryPath_);
}

void TForm1::Start(const QString& netFile)
{
    EnableRecovery();
    if (!OfferRecovery() && !netFile.isEmpty())
        OpenNetFile(netFile);
}

bool TForm1::OfferRecovery()
{
    const QDir folder(RecoveryFolder());
    QFileInfo newest;
    for (const QFileInfo& file : folder.entryInfoList(
             { kRecoveryPrefix + QStringLiteral("*") + kRecoverySuffix }, QDir::Files)) {
        const QString id
            = file.fileName().mid(kRecoveryPrefix.size()).chopped(kRecoverySuffix.size());
        bool number = false;
        const qint64 pid = id.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid() || Running(pid))
            continue;
        if (newest.filePath().isEmpty() || file.lastModified() > newest.lastModified())
            newest = file;
    }
    if (newest.filePath().isEmpty())
        return false;
    const QString path = newest.filePath();
    const auto read = ReadNetFileAt(QFile::encodeName(path).toStdString());
    if (!std::holds_alternative<SurfaceState>(read)) {
        QFile::remove(path);
        return false;
    }
    const bool restore = AskYesNo(this,
        { QStringLiteral("Restore unsaved net"),
            QStringLiteral("The viewer did not exit cleanly and left a net with unsaved "
                           "changes (%1). Restore it?")
                .arg(newest.lastModified().toString(Qt::ISODate)) });
    if (!restore) {
        QFile::remove(path);
        return false;
    }
    Commands().Restore(std::get<SurfaceState>(read));
    netPath_.clear();
    restoredWork_ = true;
    UndoStack->clear();
    // The restored net is unsaved work until it is saved.
    UndoStack->resetClean();
    QFile::remove(path);
    HistoryChanged();
    return true;
}

} // namespace surfaces

// Net files in the window: open, save and save as, the title that names the
// file and marks unsaved work, and the question before work would be lost.
#include "app/form1.h"
#include "app/window_questions.h"
#include "io/atomic_file.h"
#include "io/net_file.h"
#include "support/message_box.h"
#include "surfaces/surface_kinds.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace surfaces {

namespace {

// Binds the net in the window to a file on disk and to the undo history. Whether work is unsaved
// follows from the undo stack's clean mark, netPath_, restoredWork_ and the state's seed; a
// finished open or save resets the first three together. Opening and closing both pass
// MaySetWorkAside first, which may itself run a save and lets them go on only if that succeeded.
// Moves of the undo stack come back through HistoryChanged, which refreshes the title and the
// recovery file.
const QString kNetFilter = QStringLiteral("Surface net (*.json)");
const QString kAnyFilter = QStringLiteral("All files (*)");
constexpr const char* kNetCaption = "NET FILE ERROR";

} // namespace

void TForm1::CreateNetFileControls()
{
    QMenu* file = menuBar()->actions().constFirst()->menu();
    QAction* first = file->actions().value(0);
    // Each entry goes in before the same old first action, so they end up in call order: Open,
    // Save, Save as, then the separator and the old entries.
    const auto entry
        = [this, file, first](const char* name, const QString& text, const QKeySequence& keys) {
              QAction* action = new QAction(text, file);
              action->setObjectName(QString::fromLatin1(name));
              action->setShortcut(keys);
              file->insertAction(first, action);
              return action;
          };
    OpenNet1 = entry("OpenNet1", QStringLiteral("Open net..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveNet1 = entry("SaveNet1", QStringLiteral("Save net"), QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveNetAs1 = entry("SaveNetAs1", QStringLiteral("Save net as..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    OpenNet1->setToolTip(
        QStringLiteral("Open a net file: the net, the surface and its parameters"));
    SaveNet1->setToolTip(QStringLiteral("Write the net and the surface to its net file"));
    SaveNetAs1->setToolTip(QStringLiteral("Write the net and the surface to a new net file"));
    file->insertSeparator(first);
    connect(OpenNet1, &QAction::triggered, this, &TForm1::OpenNetClick);
    connect(SaveNet1, &QAction::triggered, this, &TForm1::SaveNetClick);
    connect(SaveNetAs1, &QAction::triggered, this, &TForm1::SaveNetAsClick);
    connect(UndoStack, &QUndoStack::indexChanged, this, &TForm1::HistoryChanged);
    // A save moves the clean mark without changing the index, so indexChanged alone would leave
    // the title's star and the recovery file behind.
    connect(UndoStack, &QUndoStack::cleanChanged, this, &TForm1::HistoryChanged);
}

bool TForm1::HasUnsavedWork() const
{
    if (UndoStack->isClean())
        return false;
    // An untitled net whose state still has its seed does not count, since the seed builds it
    // again; a net with a file, a restored one or one without a seed does.
    return restoredWork_ || !netPath_.isEmpty() || !Commands().State().seed;
}

void TForm1::UpdateTitle()
{
    const bool unsaved = HasUnsavedWork();
    if (netPath_.isEmpty() && !unsaved) {
        setWindowTitle(QStringLiteral("Surfaces"));
        return;
    }
    const QString name
        = netPath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(netPath_).fileName();
    // A changed net.json reads "net.json* - Surfaces". "Untitled" appears only with the star,
    // because an untitled net without unsaved work has returned above.
    setWindowTitle(
        name + (unsaved ? QStringLiteral("*") : QString()) + QStringLiteral(" - Surfaces"));
}

void TForm1::HistoryChanged()
{
    UpdateTitle();
    WriteRecovery();
}

bool TForm1::MaySetWorkAside(const QString& action)
{
    if (!HasUnsavedWork())
        return true;
    const QString name
        = netPath_.isEmpty() ? QStringLiteral("The net") : QFileInfo(netPath_).fileName();
    switch (AskUnsaved(this,
        { QStringLiteral("Unsaved changes"),
            name + QStringLiteral(" has unsaved changes. Save them before ") + action
                + QStringLiteral("?") })) {
    case UnsavedChoice::kSave:
        return SaveNetClick();
    case UnsavedChoice::kDiscard:
        return true;
    case UnsavedChoice::kCancel:
        break;
    }
    return false;
}

// Unsaved work is saved or let go first; then the settings are kept.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (!MaySetWorkAside(QStringLiteral("closing")))
        return event->ignore();
    // After Discard the stack is still not clean and the recovery file may still be there; left in
    // place, the next start would offer the discarded work.
    RemoveRecovery();
    SaveSettings();
    QMainWindow::closeEvent(event);
}

void TForm1::OpenNetClick()
{
    if (!MaySetWorkAside(QStringLiteral("opening another net")))
        return;
    const std::optional<QString> path
        = AskOpenFileName(this, { QStringLiteral("Open net"), { kNetFilter, kAnyFilter } });
    if (path)
        OpenNetFile(*path);
}

bool TForm1::OpenNetFile(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    const auto read = ReadNetFileAt(name);
    if (const auto* error = std::get_if<NetFileError>(&read)) {
        ShowMessageBox(error->field.empty() && error->problem.rfind("cannot read", 0) == 0
                ? error->problem
                : "cannot open " + name + ": " + error->Message(),
            kNetCaption, MessageIcon::Exclamation);
        return false;
    }
    Commands().Restore(std::get<SurfaceState>(read));
    // Path and flag are set before the stack calls, whose signals run HistoryChanged, which reads
    // both.
    netPath_ = path;
    restoredWork_ = false;
    UndoStack->clear();
    // clear() does nothing on an empty stack, and restoring a recovery file marks the emptied
    // stack as not clean, so the mark has to be set here too.
    UndoStack->setClean();
    UpdateTitle();
    return true;
}

bool TForm1::SaveNetClick()
{
    if (netPath_.isEmpty())
        return SaveNetAsClick();
    return SaveNetTo(netPath_);
}

bool TForm1::SaveNetAsClick()
{
    // With seed 42 the proposal is net-seed42.json, even if the net already has a file; without a
    // seed it is that file's path, or net.json.
    const SurfaceState state = Commands().State();
    const QString proposed = state.seed
        ? QStringLiteral("net-seed%1.json").arg(*state.seed)
        : (netPath_.isEmpty() ? QStringLiteral("net.json") : netPath_);
    const std::optional<SaveFileAnswer> answer
        = AskSaveFileName(this, { QStringLiteral("Save net"), proposed, { kNetFilter } });
    if (!answer)
        return false;
    return SaveNetTo(answer->path);
}

bool TForm1::SaveNetTo(const QString& path)
{
    // The write reports failure as a text and success as an empty optional. After a failure the
    // path and the clean mark stay as they were, so the work still counts as unsaved.
    if (const std::optional<std::string> failure = WriteFileAtomically(
            QFile::encodeName(path).toStdString(), FormatNetFile(Commands().State()))) {
        ShowMessageBox(*failure, kNetCaption, MessageIcon::Exclamation);
        return false;
    }
    netPath_ = path;
    restoredWork_ = false;
    UndoStack->setClean();
    // Saving an already clean net under a new name emits no cleanChanged, so the title is
    // refreshed directly.
    UpdateTitle();
    return true;
}

} // namespace surfaces

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace surfaces {

// The questions the window asks the user in a modal dialog: a file name to
// save under, and a line of text. Each goes through a replaceable handler, so
// tests answer them instead of blocking on a dialog (as message boxes do).

// A save dialog: its caption, the proposed file name and the file-type
// filters, e.g. "OBJ mesh with normals (*.obj)"; the first is preselected.
struct SaveFileQuestion {
    QString caption;
    QString proposedName;
    QStringList filters;
};

// The chosen file and the filter selected when it was chosen.
struct SaveFileAnswer {
    QString path;
    QString filter {};
};

// A one-line text dialog with a prompt and the text it starts with.
struct TextQuestion {
    QString caption;
    QString prompt;
    QString startText;
};

// An open dialog: its caption and the file-type filters.
struct OpenFileQuestion {
    QString caption;
    QStringList filters;
};

// What to do with unsaved changes before they would be lost: the question
// names what is at stake ("The net has unsaved changes.").
enum class UnsavedChoice { kSave, kDiscard, kCancel };
struct UnsavedQuestion {
    QString caption;
    QString text;
};

// A yes/no question ("Restore the net?").
struct YesNoQuestion {
    QString caption;
    QString text;
};

using OpenFileAsker
    = std::function<std::optional<QString>(QWidget* parent, const OpenFileQuestion&)>;
using UnsavedAsker = std::function<UnsavedChoice(QWidget* parent, const UnsavedQuestion&)>;
using YesNoAsker = std::function<bool(QWidget* parent, const YesNoQuestion&)>;

// nullopt when the user cancels.
using SaveFileAsker
    = std::function<std::optional<SaveFileAnswer>(QWidget* parent, const SaveFileQuestion&)>;
using TextAsker = std::function<std::optional<QString>(QWidget* parent, const TextQuestion&)>;

// Install a handler and return the previous one; an empty handler restores
// the Qt dialog (QFileDialog, QInputDialog).
SaveFileAsker SetSaveFileAsker(SaveFileAsker asker);
TextAsker SetTextAsker(TextAsker asker);
// The Qt dialogs for these: QFileDialog, and QMessageBox with Save, Discard
// and Cancel (Escape cancels), or Yes and No.
OpenFileAsker SetOpenFileAsker(OpenFileAsker asker);
UnsavedAsker SetUnsavedAsker(UnsavedAsker asker);
YesNoAsker SetYesNoAsker(YesNoAsker asker);

std::optional<SaveFileAnswer> AskSaveFileName(QWidget* parent, const SaveFileQuestion& question);
std::optional<QString> AskText(QWidget* parent, const TextQuestion& question);
std::optional<QString> AskOpenFileName(QWidget* parent, const OpenFileQuestion& question);
UnsavedChoice AskUnsaved(QWidget* parent, const UnsavedQuestion& question);
bool AskYesNo(QWidget* parent, const YesNoQuestion& question);

} // namespace surfaces

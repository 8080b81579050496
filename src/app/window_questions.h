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
    QString filter;
};

// A one-line text dialog with a prompt and the text it starts with.
struct TextQuestion {
    QString caption;
    QString prompt;
    QString startText;
};

// nullopt when the user cancels.
using SaveFileAsker
    = std::function<std::optional<SaveFileAnswer>(QWidget* parent, const SaveFileQuestion&)>;
using TextAsker = std::function<std::optional<QString>(QWidget* parent, const TextQuestion&)>;

// Install a handler and return the previous one; an empty handler restores
// the Qt dialog (QFileDialog, QInputDialog).
SaveFileAsker SetSaveFileAsker(SaveFileAsker asker);
TextAsker SetTextAsker(TextAsker asker);

std::optional<SaveFileAnswer> AskSaveFileName(QWidget* parent, const SaveFileQuestion& question);
std::optional<QString> AskText(QWidget* parent, const TextQuestion& question);

} // namespace surfaces

#include "app/window_questions.h"

#include <QFileDialog>
#include <QInputDialog>
#include <utility>

namespace {

std::optional<SaveFileAnswer> AskWithFileDialog(QWidget* parent, const SaveFileQuestion& question)
{
    QString filter = question.filters.value(0);
    const QString path = QFileDialog::getSaveFileName(
        parent, question.caption, question.proposedName, question.filters.join(";;"), &filter);
    if (path.isEmpty())
        return std::nullopt;
    return SaveFileAnswer { path, filter };
}

std::optional<QString> AskWithInputDialog(QWidget* parent, const TextQuestion& question)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(parent, question.caption, question.prompt,
        QLineEdit::Normal, question.startText, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

SaveFileAsker& CurrentSaveFileAsker()
{
    static SaveFileAsker asker = AskWithFileDialog;
    return asker;
}

TextAsker& CurrentTextAsker()
{
    static TextAsker asker = AskWithInputDialog;
    return asker;
}

} // namespace

SaveFileAsker SetSaveFileAsker(SaveFileAsker asker)
{
    return std::exchange(CurrentSaveFileAsker(), asker ? std::move(asker) : AskWithFileDialog);
}

TextAsker SetTextAsker(TextAsker asker)
{
    return std::exchange(CurrentTextAsker(), asker ? std::move(asker) : AskWithInputDialog);
}

std::optional<SaveFileAnswer> AskSaveFileName(QWidget* parent, const SaveFileQuestion& question)
{
    return CurrentSaveFileAsker()(parent, question);
}

std::optional<QString> AskText(QWidget* parent, const TextQuestion& question)
{
    return CurrentTextAsker()(parent, question);
}

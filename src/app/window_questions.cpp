#include "app/window_questions.h"

#include "app/keyboard_return.h"
#include "support/replaceable_function.h"

#include <QFileDialog>
#include <QInputDialog>
#include <utility>

namespace surfaces {

namespace {

std::optional<SaveFileAnswer> AskWithFileDialog(QWidget* parent, const SaveFileQuestion& question)
{
    const KeyboardReturn keyboard(parent);
    QString filter = question.filters.value(0);
    const QString path = QFileDialog::getSaveFileName(
        parent, question.caption, question.proposedName, question.filters.join(";;"), &filter);
    if (path.isEmpty())
        return std::nullopt;
    return SaveFileAnswer { path, filter };
}

std::optional<QString> AskWithInputDialog(QWidget* parent, const TextQuestion& question)
{
    const KeyboardReturn keyboard(parent);
    bool accepted = false;
    const QString text = QInputDialog::getText(parent, question.caption, question.prompt,
        QLineEdit::Normal, question.startText, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

ReplaceableFunction<SaveFileAsker>& CurrentSaveFileAsker()
{
    static ReplaceableFunction<SaveFileAsker> asker(AskWithFileDialog);
    return asker;
}

ReplaceableFunction<TextAsker>& CurrentTextAsker()
{
    static ReplaceableFunction<TextAsker> asker(AskWithInputDialog);
    return asker;
}

} // namespace

SaveFileAsker SetSaveFileAsker(SaveFileAsker asker)
{
    return CurrentSaveFileAsker().Replace(std::move(asker));
}

TextAsker SetTextAsker(TextAsker asker)
{
    return CurrentTextAsker().Replace(std::move(asker));
}

std::optional<SaveFileAnswer> AskSaveFileName(QWidget* parent, const SaveFileQuestion& question)
{
    return CurrentSaveFileAsker()(parent, question);
}

std::optional<QString> AskText(QWidget* parent, const TextQuestion& question)
{
    return CurrentTextAsker()(parent, question);
}

} // namespace surfaces

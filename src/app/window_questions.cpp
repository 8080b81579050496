/*
 * Asks the user questions through five kinds of modal dialog. Each kind has a current handler in a
 * function-local static, which starts as the Qt dialog function above it; the Ask functions call
 * that handler and the Set functions swap it. A replacement therefore holds for the whole process
 * until the next swap.
 */
#include "app/window_questions.h"

#include "app/keyboard_return.h"
#include "support/replaceable_function.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <utility>

namespace surfaces {

namespace {

std::optional<SaveFileAnswer> AskWithFileDialog(QWidget* parent, const SaveFileQuestion& question)
{
    // This local lives until the function returns, so it spans the dialog and is destroyed only
    // after the dialog has closed.
    const KeyboardReturn keyboard(parent);
    // The filter goes in as the preselected one and comes back as the one the user chose. For an
    // empty list, value(0) gives an empty string where indexing would be invalid.
    QString filter = question.filters.value(0);
    const QString path = QFileDialog::getSaveFileName(
        parent, question.caption, question.proposedName, question.filters.join(";;"), &filter);
    // Qt reports a cancelled dialog as an empty path.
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
    // The flag, not the text, tells a cancel: an empty text that was accepted is returned as an
    // answer.
    if (!accepted)
        return std::nullopt;
    return text;
}

std::optional<QString> AskWithOpenDialog(QWidget* parent, const OpenFileQuestion& question)
{
    const KeyboardReturn keyboard(parent);
    const QString path
        = QFileDialog::getOpenFileName(parent, question.caption, {}, question.filters.join(";;"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

UnsavedChoice AskWithUnsavedBox(QWidget* parent, const UnsavedQuestion& question)
{
    const KeyboardReturn keyboard(parent);
    // Save is the default button, so Enter saves.
    const QMessageBox::StandardButton answer
        = QMessageBox::warning(parent, question.caption, question.text,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return UnsavedChoice::kSave;
    if (answer == QMessageBox::Discard)
        return UnsavedChoice::kDiscard;
    // Cancel, Escape and closing the box all end here, so changes are discarded only on an
    // explicit Discard.
    return UnsavedChoice::kCancel;
}

bool AskWithYesNoBox(QWidget* parent, const YesNoQuestion& question)
{
    const KeyboardReturn keyboard(parent);
    // Enter answers yes; Escape or closing the box counts as No and gives false.
    return QMessageBox::question(parent, question.caption, question.text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

ReplaceableFunction<OpenFileAsker>& CurrentOpenFileAsker()
{
    // Built on the first call, so a handler can be set or used at any time without depending on
    // the order in which static objects are initialised.
    static ReplaceableFunction<OpenFileAsker> asker(AskWithOpenDialog);
    return asker;
}

ReplaceableFunction<UnsavedAsker>& CurrentUnsavedAsker()
{
    static ReplaceableFunction<UnsavedAsker> asker(AskWithUnsavedBox);
    return asker;
}

ReplaceableFunction<YesNoAsker>& CurrentYesNoAsker()
{
    static ReplaceableFunction<YesNoAsker> asker(AskWithYesNoBox);
    return asker;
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
    // The caller can keep the returned handler and pass it back later to undo the replacement.
    return CurrentSaveFileAsker().Replace(std::move(asker));
}

TextAsker SetTextAsker(TextAsker asker)
{
    return CurrentTextAsker().Replace(std::move(asker));
}

OpenFileAsker SetOpenFileAsker(OpenFileAsker asker)
{
    return CurrentOpenFileAsker().Replace(std::move(asker));
}

UnsavedAsker SetUnsavedAsker(UnsavedAsker asker)
{
    return CurrentUnsavedAsker().Replace(std::move(asker));
}

YesNoAsker SetYesNoAsker(YesNoAsker asker)
{
    return CurrentYesNoAsker().Replace(std::move(asker));
}

std::optional<QString> AskOpenFileName(QWidget* parent, const OpenFileQuestion& question)
{
    // The handler runs within this call, so the caller waits until the question is answered.
    return CurrentOpenFileAsker()(parent, question);
}

UnsavedChoice AskUnsaved(QWidget* parent, const UnsavedQuestion& question)
{
    return CurrentUnsavedAsker()(parent, question);
}

bool AskYesNo(QWidget* parent, const YesNoQuestion& question)
{
    return CurrentYesNoAsker()(parent, question);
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

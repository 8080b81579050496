/*
 * Shows the program's message boxes through Qt: once installed, the handler turns a request into a
 * modal QMessageBox and returns when it closes.
 */
#include "app/qt_message_box.h"

#include "app/keyboard_return.h"
#include "support/message_box.h"

#include <QMessageBox>

namespace surfaces {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

void ShowQtMessageBox(const std::string& text, const std::string& caption, MessageIcon icon)
{
    // Declared before the box, so it is destroyed only after the box is gone.
    const KeyboardReturn keyboard;
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
        QMessageBox::Ok);
    box.exec();
}

} // namespace

void InstallQtMessageBoxes()
{
    SetMessageBoxHandler(ShowQtMessageBox);
}

} // namespace surfaces

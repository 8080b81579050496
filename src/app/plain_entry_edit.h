#pragma once

#include <QLineEdit>

namespace surfaces {

// An edit box that keeps its text unselected when it gets the focus (a plain
// QLineEdit selects all of it when entered with the Tab key).
class PlainEntryEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        deselect();
    }
};

} // namespace surfaces

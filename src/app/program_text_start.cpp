#include "app/program_text_start.h"

#include <QLineEdit>
#include <memory>
#include <utility>

namespace surfaces {

void ShowProgramTextsFromStart(QLineEdit* box)
{
    // For an edit of the user's, QLineEdit emits textEdited just before
    // textChanged; a textChanged without it comes from setText. Connected
    // before any handler of the box, so that a handler that writes the box
    // again sees its own write treated as the program's.
    auto userEdit = std::make_shared<bool>(false);
    QObject::connect(box, &QLineEdit::textEdited, box, [userEdit] { *userEdit = true; });
    QObject::connect(box, &QLineEdit::textChanged, box, [box, userEdit] {
        if (!std::exchange(*userEdit, false))
            box->setCursorPosition(0);
    });
}

} // namespace surfaces

#include "app/window_keys_first.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace surfaces {

namespace {

// A control's claim on a key before the shortcuts see it comes as a
// ShortcutOverride event; left unaccepted, the shortcut runs.
class WindowKeysFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key that types text stays the control's, though a command of the
        // window has it too (the view's keys 1, 3, 7, 0 and F).
        const Qt::KeyboardModifiers commandModifiers
            = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (!(key->modifiers() & commandModifiers) && !key->text().isEmpty()
            && key->text().at(0).isPrint())
            return false;
        const QKeySequence keys(key->keyCombination());
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        for (const QAction* action : window->findChildren<QAction*>())
            if (action->isEnabled() && action->shortcuts().contains(keys)) {
                event->ignore();
                return true;
            }
        return false;
    }
};

} // namespace

void LetWindowShortcutsThrough(QWidget* control)
{
    control->installEventFilter(new WindowKeysFirst(control));
}

} // namespace surfaces

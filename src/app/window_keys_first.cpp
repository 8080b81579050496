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
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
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

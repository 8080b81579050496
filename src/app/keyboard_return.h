#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace surfaces {

// Held while a modal dialog runs: when the dialog has closed, the window
// that was active before it (or else the dialog's parent window) is made the
// active window again. Without a window manager, or with one that does not
// do it, the keyboard would otherwise stay with nobody, and the window's
// keys (Home, the menu letters) would need a click on it first.
class KeyboardReturn {
public:
    explicit KeyboardReturn(QWidget* parent = nullptr)
        : window_(QApplication::activeWindow())
    {
        if (!window_ && parent)
            window_ = parent->window();
    }
    ~KeyboardReturn()
    {
        if (window_ && window_->isVisible())
            window_->activateWindow();
    }
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> window_;
};

} // namespace surfaces

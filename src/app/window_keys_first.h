#pragma once

class QWidget;

namespace surfaces {

// Lets the shortcuts of the window's own commands through a control that
// would otherwise keep those keys for itself: an edit box takes Ctrl+E as
// "end of line" on X11, which would stop Ctrl+E from exporting whenever a
// box has the focus. Every other key stays the control's, and so does a
// key that types text.
void LetWindowShortcutsThrough(QWidget* control);

} // namespace surfaces

#pragma once

#include <functional>
#include <string>

namespace surfaces {

enum class MessageIcon { None, Information, Exclamation };

// Every message box of the viewer goes through ShowMessageBox, so tests can
// capture text, caption and icon instead of blocking on a modal box.
using MessageBoxHandler
    = std::function<void(const std::string& text, const std::string& caption, MessageIcon icon)>;

// Installs the handler and returns the previous one. The default writes the
// message to standard error.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon);

} // namespace surfaces

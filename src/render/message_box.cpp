/*
 * Sends messages through one replaceable handler, which writes to standard error until another is
 * set.
 */
#include "render/message_box.h"

#include <cstdio>
#include <utility>

namespace {

void WriteToStandardError(const std::string& text, const std::string& caption, MessageIcon)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

MessageBoxHandler& CurrentHandler()
{
    static MessageBoxHandler handler = WriteToStandardError;
    return handler;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // An empty handler puts the default back, so ShowMessageBox can call the stored one unchecked.
    return std::exchange(CurrentHandler(), handler ? std::move(handler) : WriteToStandardError);
}

void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon)
{
    CurrentHandler()(text, caption, icon);
}

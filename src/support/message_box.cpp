/*
 * Keeps one handler for the whole process, through which messages are shown, with standard error
 * as the fallback.
 */
#include "support/message_box.h"

#include "support/replaceable_function.h"

#include <cstdio>
#include <utility>

namespace surfaces {

namespace {

void WriteToStandardError(const std::string& text, const std::string& caption, MessageIcon)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

ReplaceableFunction<MessageBoxHandler>& CurrentHandler()
{
    // Built on first use, so a message during another file's static initialisation still finds a
    // handler.
    static ReplaceableFunction<MessageBoxHandler> handler(WriteToStandardError);
    return handler;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // An empty handler brings back the fallback.
    return CurrentHandler().Replace(std::move(handler));
}

void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon)
{
    CurrentHandler()(text, caption, icon);
}

} // namespace surfaces

/*
 * Swaps in a Qt message handler for the guard's lifetime: a fatal message is printed as one line
 * and ends the process, others pass to the handler saved at construction.
 */
#include "app/start_failure_guard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace surfaces {

namespace {

// Static, because Qt's handler is a plain function that carries no user data.
std::string& GuardedPlatform()
{
    static std::string platform;
    return platform;
}

QtMessageHandler& PreviousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void EndOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        PreviousHandler()(type, context, message);
        return;
    }
    // Qt's own handler would print the message and abort.
    const QString reason = message.trimmed().section(u'\n', 0, 0);
    // The reason was trimmed before the split, so "\nA\nB" gives "A", not an empty text.
    std::fprintf(stderr, "surfaces: the viewer cannot start on Qt's platform '%s': %s\n",
        GuardedPlatform().c_str(), reason.toLocal8Bit().constData());
    std::fflush(stderr);
    // Skips static destructors and atexit handlers.
    std::_Exit(1);
}

} // namespace

StartFailureGuard::StartFailureGuard(std::string platform)
{
    GuardedPlatform() = std::move(platform);
    PreviousHandler() = qInstallMessageHandler(EndOnFatalMessage);
}

StartFailureGuard::~StartFailureGuard()
{
    qInstallMessageHandler(PreviousHandler());
}

} // namespace surfaces

/*
 * Holds Qt's messages back while the window system starts: the constructor installs holdMessage
 * and keeps the handler it replaced, and the destructor puts that handler back and replays the
 * held messages as warnings. The state lives in one global HeldMessages, so two guards must not be
 * alive at once.
 */
#include "ui/display_failure.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Only one guard runs, around the one start of the window system.
struct HeldMessages {
    QString programName;
    QtMessageHandler previous = nullptr;
    QStringList messages;
};
HeldMessages* held = nullptr;

QString displayName() {
    const char* display = std::getenv("DISPLAY");
    // The leading space makes the line read "cannot open the display :0", or end at "display" when
    // DISPLAY is unset or empty.
    return display != nullptr && display[0] != '\0' ? QStringLiteral(" ") + display : QString();
}

void holdMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // _Exit runs no exit handlers and flushes no streams, so stderr is flushed by hand first for
    // the line to appear.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot open the display%s\n", qPrintable(held->programName),
                     qPrintable(displayName()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    held->messages.append(message);
}

}  // namespace

DisplayFailureGuard::DisplayFailureGuard(const char* programPath) {
    const char* slash = std::strrchr(programPath, '/');
    held = new HeldMessages;
    // Only the part after the last slash is kept, so "/usr/bin/brelk" gives "brelk".
    held->programName = QString::fromLocal8Bit(slash != nullptr ? slash + 1 : programPath);
    held->previous = qInstallMessageHandler(holdMessage);
}

DisplayFailureGuard::~DisplayFailureGuard() {
    qInstallMessageHandler(held->previous);
    for (const QString& message : held->messages) {
        qWarning("%s", qPrintable(message));
    }
    delete held;
    held = nullptr;
}

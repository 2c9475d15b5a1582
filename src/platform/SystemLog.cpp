/*
 * Filters what the program logs: a message handler escapes each message and passes it to the
 * handler it replaced, and a rule silences debug output of Qt's default category.
 */
#include "platform/SystemLog.h"

#include "platform/OutsideText.h"

#include <atomic>

namespace quillane {

Q_LOGGING_CATEGORY(lineLog, "app.quillane.Quillane.line")
Q_LOGGING_CATEGORY(lineDebugLog, "app.quillane.Quillane.line.trace", QtWarningMsg)

namespace {

std::atomic<QtMessageHandler> passedOn{nullptr};

void escaping(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A message that arrives before the replaced handler has been stored finds null here and goes
    // nowhere.
    if (const QtMessageHandler next = passedOn.load())
        next(type, context, OutsideText::logged(message));
}

} // namespace

void SystemLog::escapeOutsideText() {
    static const bool installed = [] {
        // Qt hands back its own default handler when none was installed.
        passedOn.store(qInstallMessageHandler(escaping));
        return true;
    }();
    (void)installed;
}

void SystemLog::leaveOutLibraryDebugging() {
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

} // namespace quillane

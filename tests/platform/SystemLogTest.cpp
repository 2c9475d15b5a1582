#include "platform/SystemLog.h"

#include <QDebug>
#include <QStringList>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

QStringList heard;

void keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    heard.append(message);
}

// A file name someone chose, logged through the app's category, reaches the handler after
// ours on one line, with its direction override spelled out.
TEST(SystemLog, OutsideNamesReachTheLogEscaped) {
    const QtMessageHandler before = qInstallMessageHandler(keep);
    SystemLog::escapeOutsideText();
    SystemLog::escapeOutsideText();  // a second call does not stack a second escape

    const QString name = QStringLiteral("invoice\u202Efdp.exe\nforged line\x1b[2K");
    qCWarning(lineLog, "Could not take in %s: %s", qUtf8Printable(name), "gone");

    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first(), QStringLiteral(R"(Could not take in invoice\u202Efdp.exe\nforged line\u001B[2K: gone)"));
    // The escape stays in front of whoever handled messages before: Qt's own handler here.
    qInstallMessageHandler(before);
}

// Qt Multimedia's FFmpeg engine printed its codec list and hardware probes with plain qDebug()
// on every film the preview played; warnings, ours and the libraries', still come through.
TEST(SystemLog, LibrariesDebuggingIsLeftOutAndWarningsAreNot) {
    heard.clear();
    const QtMessageHandler before = qInstallMessageHandler(keep);
    SystemLog::leaveOutLibraryDebugging();

    qDebug() << ">>>> listing codecs";
    qWarning("a library's warning");
    qCWarning(lineLog, "a failure of ours");

    EXPECT_EQ(heard, QStringList({QStringLiteral("a library's warning"), QStringLiteral("a failure of ours")}));
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(before);
}

} // namespace

#include "core/QuillaneLog.h"

#include "core/Diagnostics.h"
#include "platform/AppPaths.h"
#include "platform/OutsideText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThreadPool>

namespace quillane {

namespace {

// One thread at most, so lines reach the file in the order they were queued. The thread
// ends after the pool's idle expiry, so a quiet app keeps no log thread alive; at exit the
// pool's destructor waits for the lines still queued.
class LogQueue : public QThreadPool {
public:
    LogQueue() {
        setObjectName(QStringLiteral("app.quillane.log"));
        setMaxThreadCount(1);
    }
};

QThreadPool& logQueue() {
    static LogQueue pool;
    return pool;
}

QString readUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString QuillaneLog::formatLine(const QDateTime& when, const QString& text) {
    const QString stamp = QLocale::system().toString(when, QStringLiteral("MM-dd HH:mm:ss.zzz"));
    return QLatin1Char('[') + stamp + QLatin1String("] ") + OutsideText::logged(text) +
           QLatin1Char('\n');
}

void QuillaneLog::write(const QString& text) {
    const QByteArray line = formatLine(QDateTime::currentDateTime(), text).toUtf8();
    logQueue().start([line] {
        rotateIfNeeded();
        append(line);
    });
}

void QuillaneLog::flush() { logQueue().waitForDone(); }

QString QuillaneLog::directoryURL() {
    const QString folder = AppPaths::dataPath(QStringLiteral("logs"));
    if (!QFileInfo(folder).isDir()) {
        AppPaths::makePrivateFolder(AppPaths::dataFolder());
        AppPaths::makePrivateFolder(folder);
    }
    return folder;
}

QString QuillaneLog::currentLogPath() {
    return directoryURL() + QStringLiteral("/Quillane.log");
}

QString QuillaneLog::previousLogPath() {
    return directoryURL() + QStringLiteral("/Quillane.old.log");
}

void QuillaneLog::rotateIfNeeded() {
    const QFileInfo current(currentLogPath());
    if (!current.exists() || current.size() <= rotationLimit)
        return;
    const QString previous = previousLogPath();
    QFile::remove(previous);
    QFile::rename(current.filePath(), previous);
}

void QuillaneLog::append(const QByteArray& line) {
    // Appended in place, never replaced; made for the user alone, since it names every copy's
    // program, time and size. A line lost to a failing disk is not worth troubling the caller with.
    QFile file(currentLogPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        file.write(line);
}

QString QuillaneLog::allText() {
    return readUtf8(previousLogPath()) + readUtf8(currentLogPath());
}

std::optional<QString> QuillaneLog::latestCrashReportText() {
    return Diagnostics::latestCrashReportText();
}

bool QuillaneLog::exportPackage(const QString& path, QString* error) {
    return Diagnostics::exportPackage(path, error);
}

} // namespace quillane

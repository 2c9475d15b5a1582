/*
 * Gathers the system version, the log and the newest crash report into one text, which can also be
 * written to a file. The report goes through three steps: pick the newest matching entry, read it,
 * cut it to the limit. An absent report and an unreadable one stay apart all the way to the final
 * text.
 */
#include "core/Diagnostics.h"

#include "core/QuillaneLog.h"
#include "platform/AtomicFile.h"
#include "platform/CrashReporter.h"
#include "platform/Graphemes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <algorithm>
#include <limits>

namespace quillane {

namespace {

bool isCrashReportName(const QFileInfo& entry) {
    // Both ends of the name must match; suffix() is the part after the last dot only.
    return entry.fileName().startsWith(QLatin1String(CrashReporter::reportPrefix)) &&
           entry.suffix() == QLatin1String(CrashReporter::reportExtension);
}

// An entry whose date cannot be read counts as the oldest.
qint64 modifiedOrDistantPast(const QFileInfo& entry) {
    const QDateTime modified = entry.lastModified();
    return modified.isValid() ? modified.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

std::optional<QString> Diagnostics::newestReportPath(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists())
        return std::nullopt;
    QList<QFileInfo> reports;
    // The filter also lets in hidden and special entries, so the name alone decides what counts as
    // a report. The listing is unsorted because the dates are compared below.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Unsorted)) {
        if (isCrashReportName(entry))
            reports.append(entry);
    }
    if (reports.isEmpty())
        return std::nullopt;
    const auto newer = [](const QFileInfo& a, const QFileInfo& b) {
        return modifiedOrDistantPast(a) > modifiedOrDistantPast(b);
    };
    // Newest first; reports with equal dates keep the order of the listing.
    std::stable_sort(reports.begin(), reports.end(), newer);
    return reports.first().filePath();
}

std::optional<QString> Diagnostics::latestCrashReportText(const QString& folder) {
    const std::optional<QString> path = newestReportPath(folder);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    // The newest report is the only one tried: when it cannot be opened, the answer is an empty
    // text, not an older report.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    // A character is at least one UTF-16 unit, so a short text needs no counting.
    if (text.size() <= crashReportCharacterLimit)
        return text;
    // More units than the limit can still be fewer characters, as with emoji, so the cut is left
    // to the grapheme count.
    return Graphemes::left(text, crashReportCharacterLimit);
}

std::optional<QString> Diagnostics::latestCrashReportText() {
    return latestCrashReportText(CrashReporter::reportsFolder());
}

QString Diagnostics::systemVersion() {
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
           QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
}

QString Diagnostics::text() {
    const QString now =
        QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString log = QuillaneLog::allText();
    const std::optional<QString> crash = latestCrashReportText();

    QString result;
    result += QStringLiteral("Quillane 诊断包\n");
    result += QStringLiteral("导出时间: ") + now + QLatin1Char('\n');
    result += QStringLiteral("系统版本: ") + systemVersion() + QLatin1Char('\n');
    result += QStringLiteral("\n===== 运行日志 =====\n");
    result += log.isEmpty() ? QStringLiteral("（无运行日志）\n") : log;
    result += QStringLiteral("\n===== 崩溃报告（最近一份）=====\n");
    // Tests whether there is a report, not whether it has text: an unreadable one leaves nothing
    // under its heading, and the "not found" line is kept for a folder without reports.
    result += crash ? *crash : QStringLiteral("（未找到崩溃报告）\n");
    return result;
}

bool Diagnostics::exportPackage(const QString& path, QString* error) {
    return AtomicFile::write(path, text().toUtf8(), 0600, error);
}

} // namespace quillane

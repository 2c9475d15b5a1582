#pragma once

#include "core/QuillaneLog.h"

#include <QFile>
#include <QStringList>

namespace quillane::test {

// The text log's lines written so far in this process, without their time stamps.
inline QStringList logLines() {
    QuillaneLog::flush();
    QFile file(QuillaneLog::currentLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
        lines.append(line.section(QStringLiteral("] "), 1));
    return lines;
}

// The log lines written after the moment this is made (tests may share one process).
class LogSince {
public:
    LogSince() : start_(logLines().size()) {}
    QStringList lines() const { return logLines().mid(start_); }

private:
    qsizetype start_;
};

} // namespace quillane::test

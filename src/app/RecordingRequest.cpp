/*
 * Settles where the report goes by asking the environment before the request file, and reads a
 * separate mode file to pick the probe.
 */
#include "app/RecordingRequest.h"

#include "app/HarnessVariables.h"
#include "app/RequestFile.h"

#include <QStringList>

namespace quillane {

namespace {

std::optional<QString> pathInFile() {
    const std::optional<QString> text = RequestFile::read(RecordingRequest::file);
    if (!text)
        return std::nullopt;
    const QStringList lines = text->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Leading empty lines are dropped, and a file of nothing but newlines gives none.
    return lines.isEmpty() ? std::nullopt : std::optional(lines.first());
}

} // namespace

std::optional<RecordingRequest> RecordingRequest::find() {
    RecordingRequest request;
    if (const std::optional<QString> path = HarnessVariables::text(variable)) {
        // An empty path from the variable still takes this branch, so it ends as no request
        // without trying the file.
        request = {QString::fromLatin1(variable), *path};
    } else if (const std::optional<QString> fromFile = pathInFile()) {
        request = {file, *fromFile};
    }
    if (request.reportPath.isEmpty())
        return std::nullopt;
    return request;
}

bool RecordingRequest::wantsConcurrency() {
    return RequestFile::read(modeFile).value_or(QString()).contains(QStringLiteral("concurrency"));
}

} // namespace quillane

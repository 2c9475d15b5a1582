/*
 * Reads the request file's text and turns it into a report path and a flag.
 */
#include "app/MicrophoneRequest.h"

#include "app/RequestFile.h"

#include <QStringList>

namespace quillane {

std::optional<MicrophoneRequest> MicrophoneRequest::read() {
    const std::optional<QString> text = RequestFile::read(file);
    return text ? std::optional(parse(*text)) : std::nullopt;
}

MicrophoneRequest MicrophoneRequest::parse(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    MicrophoneRequest request;
    request.reportPath =
        lines.isEmpty() || lines.first().isEmpty() ? defaultReportPath : lines.first();
    // The search starts after the path line and matches whole lines; with a single line it finds
    // nothing and gives -1.
    request.ask = lines.indexOf(QStringLiteral("ask"), 1) >= 0;
    return request;
}

} // namespace quillane

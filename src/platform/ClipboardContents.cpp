/*
 * Answers questions about one clipboard reading and maps X target names to the type names its
 * tables use as keys.
 */
#include "platform/ClipboardContents.h"

namespace quillane {

bool ClipboardContents::wasAskedFor(const QString& type) const {
    return data.contains(type) || overSize.contains(type) || refused.contains(type) ||
           unanswered.contains(type);
}

QString ClipboardContents::text() const { return QString::fromUtf8(data.value(textType)); }

QString ClipboardContents::typeForTarget(const QByteArray& target) {
    if (target.isEmpty() || target == "TARGETS" || target == "MULTIPLE" || target == "TIMESTAMP" ||
        target == "SAVE_TARGETS")
        return {};
    if (target == "UTF8_STRING" || target == "STRING" || target == "TEXT")
        return textType;
    // Other names pass unchanged, so "text/plain;charset=utf-8" stays a type apart from textType.
    return QString::fromLatin1(target);
}

} // namespace quillane

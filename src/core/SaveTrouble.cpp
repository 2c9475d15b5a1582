/*
 * Keeps the set of stores whose last save failed and turns its changes into signals. told_
 * outlasts the end of a trouble, so a second trouble sets the reason again but emits no second
 * began().
 */
#include "core/SaveTrouble.h"

#include "platform/SystemLog.h"

namespace quillane {

SaveTrouble& SaveTrouble::shared() {
    static SaveTrouble trouble;
    return trouble;
}

void SaveTrouble::failed(const QString& what, const QString& why) {
    failing_.insert(what);
    reason_ = why;
    if (told_) {
        qCDebug(lineDebugLog, "Could not save the %s: %s", qUtf8Printable(what), qUtf8Printable(why));
        return;
    }
    told_ = true;
    qCWarning(lineLog, "Could not save the %s: %s", qUtf8Printable(what), qUtf8Printable(why));
    emit began(why);
}

void SaveTrouble::succeeded(const QString& what) {
    // A store that was not failing changes nothing. If both "history" and "notes" fail, the first
    // to recover leaves the reason standing.
    if (!failing_.remove(what) || !failing_.isEmpty())
        return;
    reason_.reset();
    emit ended();
}

void SaveTrouble::report(const QString& what, const std::optional<QString>& failure) {
    if (failure)
        failed(what, *failure);
    else
        succeeded(what);
}

void SaveTrouble::resetForTesting() {
    failing_.clear();
    reason_.reset();
    told_ = false;
}

} // namespace quillane

#pragma once

#include "core/Tolped.h"

#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace quillane {

class Line;

// What the user does with one card of the `Line`: copy, paste, reveal, mark up, save to the
// Desktop, and take down (asking first for a pinned card).
class LineCardActions {
public:
    explicit LineCardActions(Line& line);

    void copy(const QUuid& id, std::optional<bool> formatted = std::nullopt);
    std::optional<QString> qrText(const QUuid& id) const;
    void copyQRCode(const QUuid& id);
    bool paste(const QUuid& id);
    void reveal(const QUuid& id);
    void markup(const QUuid& id);
    void saveToDesktop(const QUuid& id);
    void saveTextToDesktop(const QUuid& id);
    void discard(const QUuid& id, bool quietly);
    // A picture or a PDF, by the file's extension.
    static bool canMarkUp(const QUrl& url);
    // The card last copied, for 1.2 s after its copy.
    std::optional<QUuid> copiedID() const { return copiedID_; }

private:
    void markCopied(const QUuid& id);
    // The card of that id on the showing deck, or in the history; none when it is not there.
    const Tolped* shownCard(const QUuid& id) const;
    const Tolped* historyCard(const QUuid& id) const;
    void confirmPinnedDiscard(const Tolped& card);
    QString pinnedDiscardText(const Tolped& card) const;
    // The alert of a failed save to the Desktop: the English message, the folder, the reason.
    void tellDesktopFailed(const QString& message, const QString& desktop, const QString& error);

    Line& line_;
    std::optional<QUuid> copiedID_;
};

} // namespace quillane

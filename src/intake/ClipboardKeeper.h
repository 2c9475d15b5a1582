#pragma once

#include <QObject>
#include <QUuid>
#include <optional>

namespace quillane {

class ClipboardWatcher;
class Line;
class Pasteboard;

// On X11 what was copied lives in the program that copied it and is gone when that program
// quits. When the clipboard's owner goes away (its window destroyed or its client closed)
// while it held what became the line's newest card, the keeper offers that card again, as the
// card's copy action puts it, so that it stays pasteable. Nothing else is ever offered again:
// a private or skipped copy is no card, and a clipboard another program took or cleared is
// left as it is.
class ClipboardKeeper : public QObject {
    Q_OBJECT
public:
    ClipboardKeeper(Line& line, ClipboardWatcher& watcher, Pasteboard& pasteboard,
                    QObject* parent = nullptr);
    ~ClipboardKeeper() override;

    // Whether the X server tells when the clipboard's owner goes away.
    bool isListening() const;

    // The owner of the clipboard went away.
    void ownerGone();

signals:
    // Told after each loss of the clipboard's owner: whether the newest card went on again.
    void ownerLost(bool offeredAgain);

private:
    void cardTaken();
    bool offerNewestAgain();

    Line& line_;
    Pasteboard& pasteboard_;
    // The card whose content the clipboard's owner holds, when it holds a card's.
    std::optional<QUuid> held_;
};

} // namespace quillane

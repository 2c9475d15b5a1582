#pragma once

#include <QObject>

class QSocketNotifier;
struct xcb_connection_t;

namespace quillane {

// Hears, on a connection of its own, the X server's word (XFixes) that the owner of the
// CLIPBOARD selection went away: its window was destroyed or its client closed. Another
// program taking or clearing the clipboard is not such a loss and is not reported.
class ClipboardOwner : public QObject {
    Q_OBJECT
public:
    explicit ClipboardOwner(QObject* parent = nullptr);
    ~ClipboardOwner() override;

    // A display with XFixes answered.
    bool isListening() const { return notifier_ != nullptr; }

signals:
    // The program that held the clipboard is gone, and the clipboard with it.
    void ownerGone();

private:
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    quint8 firstEvent_ = 0;
};

} // namespace quillane

#pragma once

#include "core/Payload.h"
#include "core/RichText.h"
#include "platform/ActiveWindow.h"

#include <optional>

class QMimeData;

namespace quillane {

// Pastes a card into the window in front: the card goes on the clipboard as one item
// marked as the app's own write, and a quarter of a second later Ctrl+V is typed into that
// window through XTEST. A terminal in front takes Ctrl+V as a control character: for one the
// card also goes on PRIMARY and the keys typed are Shift+Insert. Main thread only.
class PasteInto {
public:
    static constexpr int keystrokeDelayMs = 250;

    static PasteInto& shared();

    // True when the card is on the clipboard and the keystroke is on its way. False, with
    // the clipboard untouched, when there is no window to paste into or key strokes cannot
    // be sent; the caller then copies the card instead.
    bool paste(const Payload& payload, const std::optional<RichText>& rich);

    // The window to paste into: the one in front, unless it is this app's own or the
    // desktop.
    static std::optional<ActiveWindow::Front> target();
    // The file manager's desktop is in front rather than a window of some application.
    static bool isFinderOnDesktop(const ActiveWindow::Front& front);
    // Ctrl+V.
    static void sendPaste();
    // Shift+Insert, for a terminal in front.
    static void sendTerminalPaste();

    // The one clipboard item for a card, own-write marker included. Text cards carry their
    // rich text only `withFormatting`.
    static QMimeData* item(const Payload& payload, const std::optional<RichText>& rich,
                           bool withFormatting);

private:
    static void fillPicture(QMimeData& item, const QUrl& url);
    static std::optional<QByteArray> pngOf(const QString& path);
};

} // namespace quillane

#pragma once

#include "capture/CaptureTarget.h"
#include "capture/LastCapture.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

class QMimeData;

namespace quillane {

class CaptureController;

// What a capture turns into. Pictures (an area, the whole screen, a window, a long picture)
// are written as a PNG in the pictures folder, marked as screen captures, put on the
// clipboard and hung on the line, or opened in the editor; read words and colour values go to
// the clipboard and hang as text cards. Again brings the last frame back. Main thread only.
class CaptureResults {
public:
    static void finish(CaptureController& controller, const QRectF& rect,
                       std::optional<LastCapture::Kind> kind = std::nullopt,
                       bool editAfter = false);
    static void pick(CaptureController& controller, const PickableWindow& window);
    static void takeOwnWindow(CaptureController& controller, const PickableWindow& window,
                              bool editAfter);
    static void edit(CaptureController& controller, const CaptureTarget& target);
    static void finishLong(CaptureController& controller, const QImage& picture);
    // Writes, marks, copies and hangs a picture; false (after the alert) when it could not be
    // written.
    static bool commit(CaptureController& controller, const QImage& picture,
                       const std::optional<QString>& from, bool editAfter);

    static QString fileName(const QDateTime& at = QDateTime::currentDateTime());
    // The text alone on the clipboard, with the own-write mark.
    static void put(const QString& text);
    // The same item written over everything `pasteboard` held (an in-process pasteboard).
    static void put(const QString& text, QMimeData& pasteboard);

    static void restoreLast(CaptureController& controller);

    static void read(CaptureController& controller, const QRectF& rect);
    static void finishText(CaptureController& controller, const QString& text);
    static void finishColour(CaptureController& controller, const QString& value);

    // How long a window taken from the screen is given to repaint what the overlay covered.
    static constexpr int repaintMs = 150;
};

} // namespace quillane

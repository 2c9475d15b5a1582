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

class CaptureSession;

// What a capture turns into. Pictures (an area, the whole screen, a window, a long picture)
// are written as a PNG in the pictures folder, marked as screen captures, put on the
// clipboard and hung on the line, or opened in the editor; read words and colour values go to
// the clipboard and hang as text cards. Again brings the last frame back. Main thread only.
class CaptureResults {
public:
    static void finish(CaptureSession& session, const QRectF& rect,
                       std::optional<LastCapture::Kind> kind = std::nullopt,
                       bool editAfter = false);
    static void pick(CaptureSession& session, const PickableWindow& window);
    static void takeOwnWindow(CaptureSession& session, const PickableWindow& window,
                              bool editAfter);
    static void edit(CaptureSession& session, const CaptureTarget& target);
    static void finishLong(CaptureSession& session, const QImage& picture);
    // Writes, marks, copies and hangs a picture; false (after the alert) when it could not be
    // written.
    static bool commit(CaptureSession& session, const QImage& picture,
                       const std::optional<QString>& from, bool editAfter);

    static QString fileName(const QDateTime& at = QDateTime::currentDateTime());
    // The text alone on the clipboard, with the own-write mark.
    static void put(const QString& text);
    // The same item written over everything `pasteboard` held (an in-process pasteboard).
    static void put(const QString& text, QMimeData& pasteboard);

    static void restoreLast(CaptureSession& session);

    static void read(CaptureSession& session, const QRectF& rect);
    static void finishText(CaptureSession& session, const QString& text);
    static void finishColour(CaptureSession& session, const QString& value);

    // How long a window taken from the screen is given to repaint what the overlay covered.
    static constexpr int repaintMs = 150;
};

} // namespace quillane

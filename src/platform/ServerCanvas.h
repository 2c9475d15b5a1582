#pragma once

#include "platform/PictureRecorder.h"

#include <QHash>
#include <QList>
#include <QRegion>
#include <QSize>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace quillane {

class UploadSegment;

// Lays pictures onto one window on the X server (RENDER): each picture's pixels travel to the
// server the first time it is laid and are kept there, so a frame that only moves, turns or
// fades pictures sends only where they go. The server composes the frame off screen and shows
// it at once.
//
// A picture turned (a swinging card) is turned by this program where the server has no
// graphics card to turn it with, and sent up through shared memory as it lands: a software
// server turns a picture with a general path that costs it several times what turning it here
// costs both sides.
class ServerCanvas {
public:
    enum class Turning {
        automatic, // here, unless the server draws with a graphics card (DRI3)
        byServer,
        here,
    };
    // For the canvases made from now on; automatic unless changed (benches, tests).
    static void setTurning(Turning turning);

    // None without an X connection whose server turns pictures (RENDER 0.10 and up) in a byte
    // order and pixel size this side writes, or when the window's visual has no picture format.
    static std::unique_ptr<ServerCanvas> forWindow(quint32 window, QSize devicePixels);
    ~ServerCanvas();
    ServerCanvas(const ServerCanvas&) = delete;
    ServerCanvas& operator=(const ServerCanvas&) = delete;

    quint32 window() const { return window_; }
    QSize size() const { return size_; }

    // Within `region` (device pixels), what the window shows becomes the pictures laid in order
    // over transparent black.
    void draw(const QRegion& region, const QList<PictureRecorder::Placed>& pictures);
    // Lets go of the pictures not laid since the last call.
    void forgetUnused();
    // Lets go of every picture kept.
    void forgetAll();

    // How many pictures the server keeps for this canvas, and the bytes sent up for them so far.
    qsizetype keptPictures() const { return kept_.size(); }
    qint64 uploadedBytes() const { return uploadedBytes_; }
    // How many pictures this program has turned for the server so far.
    qint64 turnedHere() const { return turnedHere_; }

private:
    struct Formats;
    struct Kept {
        uint32_t pixmap = 0; // 0 when the pixels are another's (ServerPixmaps)
        uint32_t picture = 0;
        bool used = true;
        // What the picture was last laid with: asked again only when it changes.
        std::optional<QTransform> toPicture;
        bool smooth = false;
    };

    ServerCanvas(xcb_connection_t* connection, quint32 window, QSize size, uint32_t windowFormat,
                 uint8_t depth, const Formats& formats);
    Kept& pictureOf(const QImage& image);
    std::optional<Kept> pictureOnServer(const QImage& image);
    Kept upload(const QImage& image);
    void putInPieces(const QImage& pixels, uint32_t pixmap, uint32_t gc, uint8_t depth);
    void lay(const PictureRecorder::Placed& placed, const QRect& within);
    bool layTurnedHere(const PictureRecorder::Placed& placed, const QTransform& toPicture,
                       const QRect& reach, uint8_t op);
    bool readyToTurnHere();
    void stopTurningHere();
    void release(const Kept& kept);

    xcb_connection_t* connection_;
    quint32 window_;
    QSize size_;
    uint32_t argbFormat_;
    uint32_t rgbFormat_;
    uint32_t gc_ = 0;
    uint32_t buffer_ = 0;
    uint32_t bufferPicture_ = 0;
    QHash<qint64, Kept> kept_;
    qint64 uploadedBytes_ = 0;
    // Turning here: the pictures go up through `uploads_` into `scratch_`, of the canvas's size.
    bool turnsHere_ = false;
    std::unique_ptr<UploadSegment> uploads_;
    uint32_t scratch_ = 0;
    uint32_t scratchPicture_ = 0;
    uint32_t scratchGc_ = 0;
    qint64 turnedHere_ = 0;
};

} // namespace quillane

#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>

namespace quillane {

// Makes card thumbnails on worker threads, so that restoring a history full of pictures
// never decodes them on the main thread. Each answer comes back on the main thread through
// `onMade`; an answer overtaken by a later request for the same card is dropped, and so is
// a request whose file gives no picture. A thumbnail is made once and kept on disk
// (`ThumbnailCache`); a card that is not drawn yet asks only for its size.
class LineThumbnails : public QObject {
    Q_OBJECT
public:
    static constexpr int maxPixels = 320;

    using Made = std::function<void(const QUuid& card, const QUrl& url,
                                    std::shared_ptr<const QImage> thumb, QSize size)>;

    explicit LineThumbnails(Made onMade, QObject* parent = nullptr);
    // Drops the requests not yet started and waits for the running ones.
    ~LineThumbnails() override;

    // `urgent` requests (a card just hung, a picture just edited) go before the others.
    void request(const QUuid& card, const QUrl& url, bool urgent);
    // Only the thumbnail's size, answered with no picture; made and kept when it is missing.
    void requestSize(const QUuid& card, const QUrl& url);
    // After every request so far, the kept thumbnails older than now that are none of these
    // pictures' go (ThumbnailCache::sweep).
    void sweepKept(const QStringList& pictures);

    int pending() const { return int(tickets_.size()); }
    // Blocks until every request has been made (answers still arrive through the event loop).
    bool waitForDone(int msecs = -1);

private:
    void start(const QUuid& card, const QUrl& url, bool pixels, bool urgent);
    void deliver(const QUuid& card, const QUrl& url, quint64 ticket, const QImage& image, QSize size);

    Made onMade_;
    QThreadPool pool_;
    QHash<QUuid, quint64> tickets_;
    quint64 nextTicket_ = 0;
};

} // namespace quillane

/*
 * Settles a widget tree and turns it into a PNG file. pump() delivers events and forces layouts,
 * snapshot() paints into an image and encodes it in memory, and write() replaces the target file.
 * The steps are separate calls, and the caller pumps first, since snapshot() draws the widgets in
 * whatever state they are in.
 */
#include "probes/SnapshotPump.h"

#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace quillane {

namespace {

// Children come first, so a parent's layout is activated after those nested in it.
void activateLayouts(QWidget* widget) {
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        activateLayouts(child);
    if (QLayout* layout = widget->layout())
        layout->activate();
}

// 640 gives "640.0", while a fraction is printed with up to 17 significant digits, enough to read
// the same double back.
QString decimal(qreal value) {
    if (std::isfinite(value) && value == std::trunc(value))
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', 17);
}

} // namespace

void SnapshotPump::pump(QWidget* window) {
    for (int pass = 0; pass < passes; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (window) {
            window->ensurePolished();
            activateLayouts(window);
        }
        const QDeadlineTimer deadline(passMs);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(deadline.remainingTime()));
        // As a turn of the event loop would: objects let go meanwhile are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

std::variant<QByteArray, QString> SnapshotPump::snapshot(QWidget* view, const QColor& ground) {
    const QRectF bounds = view ? QRectF(view->rect()) : QRectF();
    const qreal ratio = view ? view->devicePixelRatioF() : 1.0;
    QImage bitmap;
    // A 640×440 view at ratio 2 gets 1280×880 pixels. A null view or empty bounds leaves the
    // bitmap null, which becomes the failure below.
    if (!bounds.isEmpty())
        bitmap = QImage((bounds.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return QStringLiteral("could not make a bitmap for ") + describe(bounds);
    bitmap.setDevicePixelRatio(ratio);
    bitmap.fill(ground);
    {
        // The painter must end before the bitmap is encoded, hence the scope. DrawChildren alone
        // leaves out the view's window background, so the ground colour stays visible behind the
        // children.
        QPainter painter(&bitmap);
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, "PNG") || png.isEmpty())
        return QStringLiteral("could not encode the bitmap");
    return png;
}

std::optional<QString> SnapshotPump::write(const QByteArray& png, const QString& path) {
    // Written beside the path and renamed over it: a link planted there is replaced, never
    // followed, and no reader sees half a picture.
    QString error;
    // Mode 0600 lets only the file's owner read or write the picture.
    if (!AtomicFile::write(path, png, 0600, &error))
        return error.section(QStringLiteral(": "), -1); // the system's words, as for any file
    return std::nullopt;
}

QString SnapshotPump::describe(const QRectF& bounds) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(decimal(bounds.x()), decimal(bounds.y()), decimal(bounds.width()), decimal(bounds.height()));
}

} // namespace quillane

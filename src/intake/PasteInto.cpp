/*
 * Turns a card into a clipboard item and schedules the keystroke that pastes it into the window in
 * front. `paste` first settles the target window and whether keys can be sent, then builds the
 * item, writes it, and starts a timer whose callback types the keys. The order matters: the
 * refusals come before the clipboard is touched, and the keys follow the write so that there is
 * something to paste.
 */
#include "intake/PasteInto.h"

#include "intake/ClipboardWatcher.h"
#include "intake/FormatCopy.h"
#include "intake/TerminalWindows.h"
#include "platform/KeySender.h"
#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTimer>

namespace quillane {

namespace {

const QString uriListType = QStringLiteral("text/uri-list");

} // namespace

PasteInto& PasteInto::shared() {
    static PasteInto pasteInto;
    return pasteInto;
}

std::optional<ActiveWindow::Front> PasteInto::target() {
    // The user's own action: worth asking the X server rather than trusting the last event.
    const auto front = ActiveWindow::shared().refresh();
    if (!front || front->belongsToThisProcess() || isFinderOnDesktop(*front))
        return std::nullopt;
    return front;
}

bool PasteInto::isFinderOnDesktop(const ActiveWindow::Front& front) { return front.isDesktop; }

bool PasteInto::paste(const Payload& payload, const std::optional<RichText>& rich) {
    const std::optional<ActiveWindow::Front> front = target();
    // Both conditions are checked before any write, so a refusal here leaves the user's clipboard
    // as it was.
    if (!front || !KeySender::shared().isTrusted())
        return false;
    const bool withFormatting = FormatCopy::isEnabled();
    Pasteboard& pasteboard = Pasteboard::general();
    if (!pasteboard.write(item(payload, rich, withFormatting)))
        return false;
    // PRIMARY gets a freshly built item of its own. If that write fails, control falls through to
    // the ordinary Ctrl+V below.
    if (TerminalWindows::isTerminal(front->name) && pasteboard.writePrimary(item(payload, rich, withFormatting))) {
        QTimer::singleShot(keystrokeDelayMs, &pasteboard, &PasteInto::sendTerminalPaste);
        return true;
    }
    QTimer::singleShot(keystrokeDelayMs, &pasteboard, &PasteInto::sendPaste);
    return true;
}

void PasteInto::sendPaste() { KeySender::shared().sendPaste(); }

void PasteInto::sendTerminalPaste() { KeySender::shared().sendTerminalPaste(); }

QMimeData* PasteInto::item(const Payload& payload, const std::optional<RichText>& rich,
                           bool withFormatting) {
    auto* item = new QMimeData;
    switch (payload.kind()) {
    case Payload::Kind::text:
        item->setText(payload.asText()->text);
        if (withFormatting && rich)
            rich->write(*item);
        break;
    case Payload::Kind::note:
        item->setText(payload.asNote()->note.text);
        break;
    case Payload::Kind::file:
        item->setData(uriListType, payload.pasteboardString().value_or(QString()).toUtf8());
        break;
    case Payload::Kind::image:
        fillPicture(*item, payload.asImage()->url);
        break;
    }
    // Set after the switch, so a card of any kind carries the marker.
    item->setData(ClipboardWatcher::ourWrite, "1");
    return item;
}

void PasteInto::fillPicture(QMimeData& item, const QUrl& url) {
    // The URL is offered even when no PNG can be made, so an unreadable picture still pastes as a
    // file reference.
    if (const auto png = pngOf(url.toLocalFile()))
        item.setData(QStringLiteral("image/png"), *png);
    item.setData(uriListType, Payload::absoluteString(url).toUtf8());
}

std::optional<QByteArray> PasteInto::pngOf(const QString& path) {
    // A file with a png suffix is passed on byte for byte; other formats are decoded and encoded
    // again.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("png")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file, such as a photo's EXIF rotation, to the pixels
    // before they are encoded.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace quillane

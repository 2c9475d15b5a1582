/*
 * Shows one preview at a time by stacking four content widgets under a border and making at most
 * one of them visible. A new preview is first matched to a widget by its payload, which is filled
 * in the same step, and then that widget is shown at the card's full size. The paper is painted by
 * the card itself, beneath them all. The last picture loaded is kept, so showing the same
 * unchanged file again skips the decoding.
 */
#include "lineui/ZoomCard.h"

#include "core/PayloadCard.h"
#include "lineui/FilePreview.h"
#include "uikit/LinePalette.h"
#include "lineui/LinkOpener.h"
#include "lineui/ReadingText.h"
#include "lineui/SeveralFiles.h"
#include "lineui/ZoomFiles.h"
#include "lineui/ZoomPicture.h"
#include "lineui/ZoomWindow.h"
#include "platform/Appearance.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace quillane {

namespace {

QSize screenPixels() {
    // Device pixels, not points: a 1440 by 900 screen at ratio 2 gives 2880 by 1800.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
}

QList<QUrl> fileList(const Payload& payload) {
    if (const Payload::Image* image = payload.asImage())
        return {image->url};
    if (const Payload::File* file = payload.asFile())
        return file->urls;
    return {};
}

} // namespace

namespace {

// The half-pixel inset centres a 1-wide pen on the outermost pixels, so the border is not cut off
// at the widget's edge: 280 by 180 becomes 279 by 179, starting at 0.5. Paper and border share
// this shape and so coincide.
QRectF cardShape(const QRect& bounds) { return QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5); }

// The card's border, drawn over whatever the card shows.
class CardRim : public QWidget {
public:
    CardRim() {
        // The border covers the whole card, so without this it would take the mouse events meant
        // for the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor rim = LinePalette::primary(Appearance::isDark());
        rim.setAlphaF(0.18);
        painter.setPen(QPen(rim, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cardShape(rect()), ZoomCard::cornerRadius, ZoomCard::cornerRadius);
    }
};

} // namespace

ZoomCard::ZoomCard()
    : picture_(new ZoomPicture), files_(new SeveralFiles), file_(new FilePreview), reading_(new ReadingText) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(minWidth, minHeight);
    ZoomWindow::setMovesWindow(this, true);
    for (QWidget* child : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(files_),
                           static_cast<QWidget*>(file_), static_cast<QWidget*>(reading_)}) {
        child->setParent(this);
        child->hide();
    }
    rim_ = new CardRim;
    rim_->setParent(this);
}

void ZoomCard::show(const ZoomPreview& preview) {
    preview_ = preview;
    // Choosing also fills the chosen widget, so it has its new content before it becomes visible.
    // With no match all four are hidden and only paper and border remain.
    content_ = choose(preview);
    showOnly(content_ == Content::picture        ? static_cast<QWidget*>(picture_)
             : content_ == Content::severalFiles ? static_cast<QWidget*>(files_)
             : content_ == Content::oneFile      ? static_cast<QWidget*>(file_)
             : content_ == Content::reading      ? static_cast<QWidget*>(reading_)
                                                 : nullptr);
    update();
}

// The order of the tests matters: an image that fails to load falls through to the file tests,
// where its single URL can still be previewed as a file. The list needs at least two files; one
// alone goes on to fileURL().
ZoomCard::Content ZoomCard::choose(const ZoomPreview& preview) {
    const Payload& payload = preview.payload;
    if (const Payload::Image* image = payload.asImage()) {
        if (const std::optional<QImage> loaded = loadPicture(image->url.toLocalFile())) {
            // The text of the first code, and whether a link was found in it; stays empty when the
            // card has no codes.
            std::optional<std::pair<QString, bool>> code;
            if (preview.qrcodes && !preview.qrcodes->isEmpty()) {
                const QString& first = preview.qrcodes->first();
                // The hint names the menu item the card menu really offers.
                code = std::pair(first, LinkOpener::linkInCode(first).has_value());
            }
            picture_->show(*loaded, code);
            return Content::picture;
        }
    }
    const QList<QUrl> files = fileList(payload);
    if (files.size() > 1) {
        files_->show(files);
        return Content::severalFiles;
    }
    if (const std::optional<QUrl> url = payload.fileURL()) {
        file_->show(*url);
        return Content::oneFile;
    }
    if (const Payload::NoteCase* note = payload.asNote()) {
        reading_->show(note->note.text, false);
        return Content::reading;
    }
    if (const Payload::Text* text = payload.asText()) {
        reading_->show(text->text, text->isCode);
        return Content::reading;
    }
    return Content::none;
}

std::optional<QImage> ZoomCard::loadPicture(const QString& path) {
    // Path, modification time and size together stand for the file's state. A missing file counts
    // as a null time and size -1, so its appearing later changes the key and leads to a new
    // attempt.
    const QFileInfo info(path);
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    // A failed load is remembered as well: an unreadable file gives an empty result again without
    // another decoding until its time or size changes.
    if (path == loadedPath_ && stamp == loadedStamp_ && size == loadedSize_)
        return loaded_;
    loadedPath_ = path;
    loadedStamp_ = stamp;
    loadedSize_ = size;
    loaded_ = ZoomFiles::picture(path, screenPixels());
    return loaded_;
}

void ZoomCard::showOnly(QWidget* child) {
    for (QWidget* each : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(files_),
                          static_cast<QWidget*>(file_), static_cast<QWidget*>(reading_)})
        each->setVisible(each == child);
    if (child)
        child->setGeometry(rect());
    rim_->setGeometry(rect());
    // Siblings paint in stacking order, so the border has to be topmost to show over the content.
    rim_->raise();
}

void ZoomCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Hidden widgets are resized along with the visible one, so all four keep to the card's size.
    for (QWidget* each : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(files_),
                          static_cast<QWidget*>(file_), static_cast<QWidget*>(reading_)})
        each->setGeometry(rect());
    rim_->setGeometry(rect());
}


void ZoomCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PayloadCard::paper(Appearance::isDark()));
    painter.drawRoundedRect(cardShape(rect()), cornerRadius, cornerRadius);
}

} // namespace quillane

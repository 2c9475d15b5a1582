/*
 * Picks one way to present a file and switches to it: one of three child widgets, or a summary
 * painted on the widget itself. show drives this in order, stopping playback, letting load fill
 * the right child and choose the mode, then making that child visible. Playback needs both a
 * playable file and a visible widget, and these can come in either order, so show and showEvent
 * both call playIfShown, while hideEvent stops it.
 */
#include "lineui/FilePreview.h"

#include "core/VuxTokens.h"

#include "uikit/LinePalette.h"
#include "lineui/PdfPages.h"
#include "lineui/ReadingText.h"
#include "lineui/ZoomFiles.h"
#include "lineui/ZoomPicture.h"
#include "lineui/ZoomWindow.h"
#include "platform/Appearance.h"
#include "platform/MediaPlayback.h"
#include "platform/OutsideText.h"
#include "platform/VideoFrame.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>
#include <QScreen>

namespace quillane {

namespace {

constexpr int summaryIcon = 64;

// Sizes are in device pixels, so a 1440 × 900 screen at ratio 2 gives 2880 × 1800. Without a
// screen a fixed size stands in.
QSize screenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
}

bool typeInherits(const QString& typeName, const char* parent) {
    // Static, so that the MIME database is set up once and not for each file.
    static const QMimeDatabase types;
    return types.mimeTypeForName(typeName).inherits(QString::fromLatin1(parent));
}

} // namespace

FilePreview::FilePreview()
    : picture_(new ZoomPicture), text_(new ReadingText), pdf_(new PdfPages), playback_(new MediaPlayback(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    ZoomWindow::setMovesWindow(this, true);
    for (QWidget* child : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(text_), static_cast<QWidget*>(pdf_)}) {
        // The children are made without a parent; from here on this widget owns them. The explicit
        // hide keeps them from appearing together with it before a mode has been chosen.
        child->setParent(this);
        child->hide();
    }
    connect(playback_, &MediaPlayback::frameShown, this, [this](const QImage& frame) {
        // Frames count in picture mode alone. A film whose first frame could not be read stays on
        // the summary while its sound plays.
        if (mode_ == Mode::picture)
            picture_->show(frame, std::nullopt);
    });
}

void FilePreview::show(const QUrl& url) {
    // An empty URL is let through even when it equals the current one, so it resets the preview
    // each time.
    if (url == url_ && !url_.isEmpty())
        return;
    url_ = url;
    const QString path = url.toLocalFile();
    name_ = OutsideText::shown(QFileInfo(path).fileName(), OutsideText::Breaks::mark);
    playback_->stop();
    // Has to be cleared before load, which sets it again for films and sounds. Otherwise a picture
    // shown after a film would still count as playable.
    plays_ = false;
    mode_ = load(path);
    showOnly(mode_ == Mode::picture ? static_cast<QWidget*>(picture_)
             : mode_ == Mode::text  ? static_cast<QWidget*>(text_)
             : mode_ == Mode::pdf   ? static_cast<QWidget*>(pdf_)
                                    : nullptr);
    playIfShown();
    update();
}

FilePreview::Mode FilePreview::load(const QString& path) {
    const ZoomFiles::Look look = ZoomFiles::look(path);
    icon_ = ZoomFiles::icon(path);
    detail_ = look.kind == ZoomFiles::Kind::regular ? QLocale().formattedDataSize(look.size) : QString();
    // Anything but a regular file stops here, before its contents are opened by the readers below.
    if (look.kind != ZoomFiles::Kind::regular)
        return Mode::summary;
    // The type comes from the path, so the contents may not match it. When a reader then returns
    // nothing, the branch falls through to the summary at the end.
    const QString type = ZoomFiles::typeByName(path);
    if (type.startsWith(QLatin1String("image/"))) {
        if (const std::optional<QImage> image = ZoomFiles::picture(path, screenPixels())) {
            picture_->show(*image, std::nullopt);
            return Mode::picture;
        }
    } else if (type.startsWith(QLatin1String("video/"))) {
        const QSize pixels = screenPixels();
        // A film without a picture may still have its sound.
        plays_ = true;
        // The longer side of the screen bounds the frame, so a tall film gets the same limit as a
        // wide one.
        if (const std::optional<QImage> frame = VideoFrame::first(path, std::max(pixels.width(), pixels.height()))) {
            picture_->show(*frame, std::nullopt);
            return Mode::picture;
        }
    } else if (type.startsWith(QLatin1String("audio/"))) {
        plays_ = true;
    } else if (type == QLatin1String("application/pdf")) {
        if (pdf_->load(path))
            return Mode::pdf;
    } else if (typeInherits(type, "text/plain")) {
        if (const std::optional<QString> head = ZoomFiles::textHead(path)) {
            text_->show(*head, true);
            return Mode::text;
        }
    }
    return Mode::summary;
}

const QImage& FilePreview::picture() const { return picture_->picture(); }

void FilePreview::playIfShown() {
    // The isActive check keeps a second call, such as a show event right after show, from starting
    // the file again.
    if (plays_ && isVisible() && !playback_->isActive())
        playback_->play(url_.toLocalFile());
}

void FilePreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    playIfShown();
}

void FilePreview::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    playback_->stop();
}

// A null child hides all three and leaves the area free for the summary.
void FilePreview::showOnly(QWidget* child) {
    for (QWidget* each : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(text_), static_cast<QWidget*>(pdf_)})
        each->setVisible(each == child);
    if (child)
        child->setGeometry(rect());
}

void FilePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the children, so their size is set by hand. Hidden ones are included and
    // already fit when they are switched to.
    for (QWidget* each : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(text_), static_cast<QWidget*>(pdf_)})
        each->setGeometry(rect());
}

void FilePreview::paintEvent(QPaintEvent*) {
    if (mode_ != Mode::summary)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::isDark();
    QFont nameFont = font();
    Vux::setPoints(nameFont, 13);
    nameFont.setWeight(QFont::Medium);
    QFont detailFont = font();
    Vux::setPoints(detailFont, 11);
    const QFontMetricsF names(nameFont);
    const QFontMetricsF details(detailFont);
    // The gap of 2 belongs to the detail line and goes when that is empty. With a name 16 high and
    // a detail 13 high the block is 64 + 10 + 16 + 2 + 13 = 105, so in a height of 300 it starts
    // at 97.5.
    const qreal block = summaryIcon + 10 + names.height() + (detail_.isEmpty() ? 0 : 2 + details.height());
    qreal y = (height() - block) / 2;
    icon_.paint(&painter, QRect(int((width() - summaryIcon) / 2), int(y), summaryIcon, summaryIcon));
    y += summaryIcon + 10;
    const qreal room = std::max(0, width() - 32);
    painter.setFont(nameFont);
    painter.setPen(LinePalette::primary(dark));
    // Cutting in the middle keeps both the start of a long name and its extension readable. The 32
    // taken off the width is the margin of 16 on each side.
    painter.drawText(QRectF(16, y, room, names.height()), Qt::AlignHCenter,
                     names.elidedText(name_, Qt::ElideMiddle, room));
    if (detail_.isEmpty())
        return;
    y += names.height() + 2;
    painter.setFont(detailFont);
    painter.setPen(LinePalette::secondary(dark));
    painter.drawText(QRectF(16, y, room, details.height()), Qt::AlignHCenter, detail_);
}

} // namespace quillane

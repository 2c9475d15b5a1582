/*
 * Draws and scrolls a list of files whose rows all share one height, so a pixel position and a row
 * number convert into each other with one division. show() takes the list, decides whether the
 * rows need a folder line and then sets the scroll range, which depends on that choice through
 * rowHeight(). paintEvent() finds the rows its rectangle touches and paintRow() draws each,
 * fetching its icon through a cache keyed by row number.
 */
#include "lineui/SeveralFiles.h"

#include "core/VuxTokens.h"

#include "uikit/LinePalette.h"
#include "lineui/ZoomFiles.h"
#include "platform/Appearance.h"
#include "platform/OutsideText.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSet>

namespace quillane {

namespace {

QString parentPath(const QUrl& url) { return QFileInfo(url.toLocalFile()).path(); }

} // namespace

SeveralFiles::SeveralFiles() {
    setFrameShape(QFrame::NoFrame);
    // Neither the widget nor its viewport fills its background, so what lies behind shows through
    // around the icons and texts.
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Folders are compared by their whole path, so /a/x and /b/x differ though both end in x. The
// search stops at the second folder found; an empty list or a single file gives false.
bool SeveralFiles::foldersDiffer(const QList<QUrl>& files) {
    QSet<QString> folders;
    for (const QUrl& url : files) {
        folders.insert(parentPath(url));
        if (folders.size() > 1)
            return true;
    }
    return false;
}

void SeveralFiles::show(const QList<QUrl>& files) {
    // The same list given again keeps its scroll position and the icons already looked up.
    if (files == files_)
        return;
    files_ = files;
    foldersDiffer_ = foldersDiffer(files);
    // Icons are kept by row number, so the old list's would otherwise turn up beside the new
    // files.
    icons_.clear();
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
}

QFont SeveralFiles::nameFont() const {
    QFont face = font();
    Vux::setPoints(face, 12);
    face.setWeight(QFont::Medium);
    return face;
}

QFont SeveralFiles::folderFont() const {
    QFont face = font();
    Vux::setPoints(face, 10);
    return face;
}

int SeveralFiles::rowHeight() const {
    qreal texts = QFontMetricsF(nameFont()).height();
    if (foldersDiffer_)
        texts += 1 + QFontMetricsF(folderFont()).height();
    // With names 18 high and folders 15, the texts take 34 and the row 44; without folders the
    // icon's 22 wins and the row is 32.
    return int(std::ceil(std::max<qreal>(iconSize, texts))) + 2 * rowPadding;
}

int SeveralFiles::rowAt(QPoint point) const {
    const int y = point.y() + verticalScrollBar()->value() - listPadding;
    // Integer division rounds towards zero, so without this check a point in the top padding, say
    // at -5, would count as row 0.
    if (y < 0)
        return -1;
    const int row = y / rowHeight();
    return row < files_.size() ? row : -1;
}

void SeveralFiles::updateScrollRange() {
    const int content = int(files_.size()) * rowHeight() + 2 * listPadding;
    // Ten rows of 32 with the padding make 336: in a viewport 200 high the bar runs from 0 to 136.
    // Content that fits leaves nothing to scroll.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight());
}

void SeveralFiles::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

QIcon SeveralFiles::icon(int row) {
    if (auto found = icons_.constFind(row); found != icons_.constEnd())
        return *found;
    const QIcon looked = ZoomFiles::icon(files_.value(row).toLocalFile());
    icons_.insert(row, looked);
    return looked;
}

void SeveralFiles::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int height = rowHeight();
    const int scroll = verticalScrollBar()->value();
    const int first = std::max(0, (event->rect().top() + scroll - listPadding) / height);
    // The rectangle's bottom is its last pixel inside, so the row holding it is painted too. An
    // empty list gives -1 here and the loop never runs.
    const int last = std::min(int(files_.size()) - 1, (event->rect().bottom() + scroll - listPadding) / height);
    for (int row = first; row <= last; ++row)
        paintRow(painter, row, listPadding + row * height - scroll);
}

void SeveralFiles::paintRow(QPainter& painter, int row, int top) {
    const bool dark = Appearance::isDark();
    const int height = rowHeight();
    const int width = viewport()->width();
    const QUrl& url = files_[row];
    const QRect iconBox(rowMargin, top + (height - iconSize) / 2, iconSize, iconSize);
    icon(row).paint(&painter, iconBox);

    const int textLeft = rowMargin + iconSize + iconGap;
    const int textWidth = std::max(0, width - textLeft - rowMargin);
    const QFontMetricsF names(nameFont());
    const QFontMetricsF folders(folderFont());
    qreal textsHeight = names.height() + (foldersDiffer_ ? 1 + folders.height() : 0);
    // The texts are centred as one block. drawText() takes the baseline, hence the ascent added to
    // y below.
    qreal y = top + (height - textsHeight) / 2;
    painter.setFont(nameFont());
    painter.setPen(LinePalette::primary(dark));
    const QString name = OutsideText::shown(QFileInfo(url.toLocalFile()).fileName(), OutsideText::Breaks::mark);
    painter.drawText(QPointF(textLeft, y + names.ascent()), names.elidedText(name, Qt::ElideMiddle, textWidth));
    if (foldersDiffer_) {
        y += names.height() + 1;
        painter.setFont(folderFont());
        painter.setPen(LinePalette::secondary(dark));
        const QString folder = OutsideText::shown(QFileInfo(parentPath(url)).fileName(), OutsideText::Breaks::mark);
        painter.drawText(QPointF(textLeft, y + folders.ascent()),
                         folders.elidedText(folder, Qt::ElideRight, textWidth));
    }
    if (url != files_.last()) {
        QColor divider = LinePalette::primary(dark);
        divider.setAlphaF(0.12);
        // The divider starts where the text does, leaving the icon column clear, and lies inside
        // the row's own height, so no neighbouring row paints over it.
        painter.fillRect(QRectF(rowMargin + iconSize + iconGap, top + height - 0.5, width - textLeft, 0.5),
                         divider);
    }
}

} // namespace quillane

/*
 * Lays the footer out from the right: paint draws the dividing line, then the part that trailing()
 * picks, and gives the date caption what is left. The two trailing painters return their left edge
 * for this, so they have to run before the caption. The bell's text is itself limited so that a
 * piece of the caption keeps its place.
 */
#include "lineui/NoteFooter.h"

#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "uikit/Symbol.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace quillane {

namespace {

// The outline is given in fractions of the box and returns to its starting point at the top
// centre. The clapper is a separate ellipse from 0.8 to 1.0 of the height, just clear of the rim
// at 0.78.
QPainterPath bell(const QRectF& box) {
    const double w = box.width();
    const double h = box.height();
    QPainterPath path;
    path.moveTo(box.left() + w * 0.5, box.top());
    path.cubicTo(box.left() + w * 0.85, box.top(), box.left() + w * 0.85, box.top() + h * 0.4,
                 box.left() + w * 0.88, box.top() + h * 0.62);
    path.lineTo(box.right(), box.top() + h * 0.78);
    path.lineTo(box.left(), box.top() + h * 0.78);
    path.lineTo(box.left() + w * 0.12, box.top() + h * 0.62);
    path.cubicTo(box.left() + w * 0.15, box.top() + h * 0.4, box.left() + w * 0.15, box.top(),
                 box.left() + w * 0.5, box.top());
    path.addEllipse(QPointF(box.center().x(), box.top() + h * 0.9), w * 0.14, h * 0.1);
    return path;
}

} // namespace

NoteFooter::NoteFooter(const Note& note, QString dateCaption, bool ringing, std::optional<QString> reminderCaption,
                       const QColor& ink)
    : note_(note), dateCaption_(std::move(dateCaption)), ringing_(ringing),
      reminderCaption_(std::move(reminderCaption)), ink_(ink) {}

// Ringing wins over a set reminder, so the answer and the bell are not shown together.
NoteFooter::Trailing NoteFooter::trailing() const {
    if (ringing_)
        return Trailing::answer;
    if (note_.remindAt)
        return Trailing::bell;
    return Trailing::none;
}

// A fired reminder's notice replaces the caption of the coming turn. With neither, the text is
// empty and paintBell draws the bell alone.
QString NoteFooter::bellText() const {
    if (note_.remindFired)
        return Localization::string(QStringLiteral("Reminder arrived"));
    return reminderCaption_.value_or(QString());
}

void NoteFooter::paint(QPainter& painter, const QRectF& footer, bool dark) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(footer.left() + 9, footer.top(), footer.width() - 18, 0.5), Vux::faded(ink_, 0.12));
    const QRectF row(footer.left() + 10, footer.top() + 0.5, footer.width() - 20, footer.height() - 0.5);

    const QFont font = Vux::systemFont(9, QFont::Medium);
    const QFontMetricsF metrics(font);
    const double captionWidth = metrics.horizontalAdvance(dateCaption_);
    // With nothing on the right the caption may use the row up to 4 short of its end. The bell has
    // to leave the caption's width, but at most 40, plus a gap of 4: a caption 70 wide sets its
    // limit 44 from the left, one 25 wide sets it at 29.
    double trailingLeft = row.right();
    if (trailing() == Trailing::answer)
        trailingLeft = paintAnswer(painter, row, dark);
    else if (trailing() == Trailing::bell)
        trailingLeft = paintBell(painter, row, row.left() + std::min(captionWidth, 40.0) + 4);

    // The date caption gives way first.
    painter.setFont(font);
    painter.setPen(Vux::faded(ink_, 0.5));
    // Clamped because a wide trailing part could leave a negative width for the eliding.
    const double room = std::max(0.0, trailingLeft - 4 - row.left());
    painter.drawText(QRectF(row.left(), row.top(), room, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(dateCaption_, Qt::ElideRight, room));
    painter.restore();
}

// The pill is as wide as its words need and takes no left limit: a text 28 wide gives 6 + 6.5 + 2
// + 28 + 6 = 48.5. The caption has to make do with the rest.
double NoteFooter::paintAnswer(QPainter& painter, const QRectF& row, bool dark) const {
    const QColor colour = dark ? Vux::onClayDark() : QColor(Qt::white);
    const QFont font = Vux::systemFont(9, QFont::Medium);
    const QFontMetricsF metrics(font);
    const QString text = Localization::string(QStringLiteral("Got it"));
    const double mark = 6.5;
    const double width = 6 + mark + 2 + metrics.horizontalAdvance(text) + 6;
    const double height = 2 + metrics.height() + 2;
    const QRectF pill(row.right() - width, row.center().y() - height / 2, width, height);
    QPainterPath capsule;
    capsule.addRoundedRect(pill, height / 2, height / 2);
    painter.fillPath(capsule, Vux::clay());
    Symbol::paint(painter, QStringLiteral("checkmark"),
                  QRectF(pill.left() + 6, pill.center().y() - mark / 2, mark, mark), colour);
    painter.setFont(font);
    painter.setPen(colour);
    // Left-aligned, so it is the left edge that places the words; the rectangle's width is merely
    // ample.
    painter.drawText(QRectF(pill.left() + 6 + mark + 2, pill.top(), width, pill.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    return pill.left();
}

double NoteFooter::paintBell(QPainter& painter, const QRectF& row, double leftLimit) const {
    const QFont font = Vux::systemFont(9, QFont::Medium);
    const QFontMetricsF metrics(font);
    const QString text = bellText();
    const double symbol = 7;
    // Without words there is no gap either, and the bell stands flush with the row's right end.
    const double gap = text.isEmpty() ? 0 : 3;
    // With the row ending at 190 and a limit of 54, the words get 190 - 54 - 7 - 3 = 126 and are
    // elided beyond that.
    const double room = std::max(0.0, row.right() - leftLimit - symbol - gap);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, room);
    const double textWidth = metrics.horizontalAdvance(shown);
    const double left = row.right() - textWidth - gap - symbol;
    painter.fillPath(bell(QRectF(left, row.center().y() - symbol / 2, symbol, symbol)), Vux::clay());
    if (!shown.isEmpty()) {
        painter.setFont(font);
        painter.setPen(Vux::faded(ink_, 0.5));
        // The extra unit keeps rounding of the measured width from clipping the last letter.
        painter.drawText(QRectF(left + symbol + gap, row.top(), textWidth + 1, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    return left;
}

} // namespace quillane

/*
 * Edits the note as plain text and keeps it level with the draft. Changes in the view go to the
 * draft through textChanged, and a draft change comes back only when the two texts differ, which
 * ends the round trip. Painting and mouse hits both take a tick box's place from boxOf, so the
 * drawn box and the clickable one can't drift apart. Ticking a box and continuing a list edit the
 * document through a cursor, so they reach the draft by the same route as typing.
 */
#include "notes/NoteTextView.h"

#include "core/NoteMark.h"
#include "notes/NoteDraft.h"
#include "notes/NoteHighlighter.h"
#include "platform/Appearance.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace quillane {

namespace {

constexpr double boxSide = 9.5;
// Added on each side of the box for clicks, so a box drawn 9.5 wide answers over 15.5.
constexpr double clickReach = 3;

} // namespace

NoteTextView::NoteTextView(NoteDraft* draft, QWidget* parent)
    : QPlainTextEdit(parent), draft_(draft), highlighter_(new NoteHighlighter(document())) {
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    document()->setDefaultFont(font);
    document()->setDocumentMargin(0);
    setViewportMargins(10, 8, 10, 8);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    // Filled before textChanged is connected below, so loading the draft's text does not write it
    // back to the draft.
    setPlainText(draft ? draft->text() : QString());
    moveCursor(QTextCursor::End);
    takeDraftTint();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (draft_)
            draft_->setText(text());
    });
    if (draft_) {
        draft_->view = this;
        connect(draft_, &NoteDraft::textChanged, this, &NoteTextView::takeDraftText);
        connect(draft_, &NoteDraft::tintChanged, this, &NoteTextView::takeDraftTint);
        // Runs once control is back in the event loop, after the constructor has finished. The
        // draft is the timer's context, so the call is dropped if the draft is destroyed first.
        QTimer::singleShot(0, draft_, [draft = draft_] {
            if (draft)
                draft->focus();
        });
    }
}

QString NoteTextView::text() const {
    // toPlainText() would turn no-break spaces into ordinary ones. Swapping the paragraph
    // separators is one character for one, so an index into this text is also a cursor position in
    // the document.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

bool NoteTextView::isComposing() const {
    // Preedit text is held in the layout of the caret's block and not in the document, so text()
    // does not contain it.
    const QTextBlock block = textCursor().block();
    return block.isValid() && block.layout() && !block.layout()->preeditAreaText().isEmpty();
}

void NoteTextView::takeDraftText() {
    if (!draft_ || draft_->text() == text() || isComposing())
        return;
    // This clears the undo history and puts the caret at the start, so it must not run when the
    // draft merely echoes the view's own edit.
    setPlainText(draft_->text());
}

void NoteTextView::takeDraftTint() {
    const QColor ink = NoteHighlighter::inkFor(draft_ ? draft_->tint() : std::nullopt, palette().color(QPalette::Text));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, ink);
    setPalette(colours);
    highlighter_->setInk(ink);
    // The boxes are painted by hand in the highlighter's ink, so they need a repaint when it
    // changes.
    viewport()->update();
}

void NoteTextView::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // A tinted draft keeps the ink worked out from its tint; without a tint the ink follows the
    // new palette.
    if (event->type() == QEvent::PaletteChange && draft_ && !draft_->tint())
        highlighter_->setInk(palette().color(QPalette::Text));
}

std::optional<QRectF> NoteTextView::boxOf(const QTextBlock& block) const {
    const auto bracket = NoteHighlighter::bracketOf(block.text());
    if (!bracket || !block.layout())
        return std::nullopt;
    // A long block may wrap, so the box belongs to the visual line that holds the bracket, not to
    // the block as a whole.
    const QTextLine line = block.layout()->lineForTextPosition(bracket->first);
    if (!line.isValid())
        return std::nullopt;
    // Block geometry is in document coordinates; the content offset brings it into the viewport,
    // scrolling included.
    const QPointF origin = blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    const int end = std::min(bracket->first + bracket->second, int(block.text().size()));
    const double left = line.cursorToX(bracket->first), right = line.cursorToX(end);
    const QPointF centre(origin.x() + (left + right) / 2, origin.y() + line.y() + line.height() / 2);
    return QRectF(centre.x() - boxSide / 2, centre.y() - boxSide / 2, boxSide, boxSide);
}

void NoteTextView::paintEvent(QPaintEvent* event) {
    // The text is painted first so that the boxes land on top of it.
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the lines on screen get their boxes.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
        if (geometry.top() > viewport()->height())
            break;
        if (const std::optional<QRectF> box = boxOf(block)) {
            const std::optional<NoteMark::Match> match = NoteMark::match(block.text());
            paintBox(painter, *box, match && match->done);
        }
    }
}

void NoteTextView::paintBox(QPainter& painter, const QRectF& box, bool done) const {
    QColor ink = highlighter_->ink();
    ink.setAlphaF(ink.alphaF() * 0.45);
    QPainterPath square;
    square.addRoundedRect(box, 2.5, 2.5);
    if (!done) {
        painter.setPen(QPen(ink, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(square);
        return;
    }
    painter.fillPath(square, ink);
    // The tick takes the note's background colour, so it looks cut out of the filled square.
    QPen tick(background(draft_ ? draft_->tint() : std::nullopt, Appearance::isDark()), 1.3);
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    painter.setPen(tick);
    // Maps fractions of the box to viewport points: the foot of the tick at (0.42, 0.72) lies 3.99
    // right of and 6.84 below the corner of a 9.5 box.
    const auto at = [&](double x, double y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
    // A tick (y grows downwards): down the short arm to its foot, then up the long arm.
    painter.drawPolyline(QList<QPointF>{at(0.22, 0.50), at(0.42, 0.72), at(0.78, 0.24)});
}

void NoteTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A press on a box never reaches the base class, which would move the caret there and drop
        // the selection.
        if (const std::optional<QTextBlock> block = boxUnder(event->position())) {
            flip(*block);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

// A double click's second press has turned the box back already; the double click that
// follows it must not select the word beside it.
void NoteTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && boxUnder(event->position())) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

std::optional<QTextBlock> NoteTextView::boxUnder(QPointF point) const {
    // The nearest text position is found even for a point beside the text, so the box itself must
    // still be tested against the point.
    const QTextBlock block = cursorForPosition(point.toPoint()).block();
    const std::optional<QRectF> box = boxOf(block);
    if (!box || !box->adjusted(-clickReach, -clickReach, clickReach, clickReach).contains(point))
        return std::nullopt;
    return block;
}

bool NoteTextView::flip(const QTextBlock& block) {
    const auto bracket = NoteHighlighter::bracketOf(block.text());
    if (!bracket)
        return false;
    const QString old = block.text().mid(bracket->first, 3);
    // The empty form "[]" is two characters: what follows it stays.
    const int length = old.startsWith(QStringLiteral("[]")) ? 2 : 3;
    // The caret and the selection stay where they were.
    const int anchor = textCursor().anchor(), position = textCursor().position();
    // A separate cursor selects the bracket and replaces it in one undoable step. In a block
    // starting at 20 with the bracket at 2, "[x]" spans positions 22 to 25.
    QTextCursor edit(block);
    edit.setPosition(block.position() + bracket->first);
    edit.setPosition(block.position() + bracket->first + length, QTextCursor::KeepAnchor);
    edit.insertText(old.toLower().contains(QLatin1Char('x')) ? QStringLiteral("[ ]") : QStringLiteral("[x]"));
    QTextCursor kept = textCursor();
    const int end = int(text().size());
    // Setting the anchor first and then the position with KeepAnchor rebuilds the selection in its
    // own direction, so one made backwards stays backwards.
    kept.setPosition(std::min(anchor, end));
    kept.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
    setTextCursor(kept);
    return true;
}

void NoteTextView::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries KeypadModifier and still counts as plain; with Shift or Ctrl
    // held the key goes to the base class.
    const bool plainReturn = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                             !(event->modifiers() & ~Qt::KeypadModifier);
    if (plainReturn && !isComposing() && continueList()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool NoteTextView::continueList() {
    QTextCursor cursor = textCursor();
    const QTextBlock block = document()->findBlock(cursor.selectionStart());
    const QString line = block.text();
    // Positions count from the start of the document: a 12-character line starting at 40 continues
    // only when the selection starts at 52. Return in mid-line breaks the line as usual.
    if (cursor.selectionStart() != block.position() + line.size())
        return false;
    const std::optional<NoteMark::Match> match = NoteMark::match(line);
    if (!match || match->mark.isEmpty())
        return false;
    // What follows the mark decides the branch: with a mark of "- ", the line "- milk" leaves
    // "milk" and the list goes on, while spaces alone count as empty.
    const QString own = line.mid(match->mark.size()).trimmed();
    if (!own.isEmpty()) {
        cursor.insertText(QStringLiteral("\n") +
                          NoteMark::continued(NoteItem{own, match->kind, match->done, match->mark}));
    } else {
        // An empty item ends the list: its mark goes, no new line comes.
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + int(line.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // textCursor() gave a copy, so the view's caret has to be set from it.
    setTextCursor(cursor);
    return true;
}

} // namespace quillane

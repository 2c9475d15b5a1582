/*
 * Runs one text-editing session at a time, laying an editor widget over the canvas and carrying
 * its text back into a mark. begin() closes any earlier session, opens the widget and records
 * whether the mark was already in the document. textChanged() copies typing into the mark as it
 * happens, and end() decides whether the mark is added, updated, removed or dropped. mark_ being
 * set is what makes a session open.
 */
#include "editor/CanvasTextEditing.h"

#include "core/CallIfSet.h"
#include "editor/EditorCanvasView.h"
#include "editor/EditorTextView.h"
#include "editor/TextLayout.h"
#include "editor/TextMark.h"

#include <algorithm>

namespace quillane {

CanvasTextEditing::CanvasTextEditing(EditorCanvasView& canvas) : canvas_(canvas) {}

CanvasTextEditing::~CanvasTextEditing() = default;

// Looks for this very mark by pointer, so another mark with equal text does not count.
bool CanvasTextEditing::inDocument() const {
    if (!mark_ || !canvas_.document)
        return false;
    const auto& marks = canvas_.document->marks();
    return std::find(marks.begin(), marks.end(), mark_) != marks.end();
}

bool CanvasTextEditing::isCommitted() const {
    return inDocument();
}

QRectF CanvasTextEditing::overlayFrame(const TextMark& mark) const {
    const QSizeF size = TextLayout::size(mark.text, mark.style);
    const double s = canvas_.scale();
    const double width = std::max(12.0, s * size.width());
    const double height = std::max(12.0, s * size.height());
    const QRectF image = canvas_.imageRect();
    // topLeft is measured up from the picture's bottom, hence the subtraction. The minimum of 12
    // keeps an empty text's editor visible.
    return QRectF(image.left() + s * mark.topLeft.x(), image.bottom() - s * mark.topLeft.y(), width + 6, height + 2);
}

ToolStyle CanvasTextEditing::screenStyle(const ToolStyle& style) const {
    if (!canvas_.document || canvas_.document->source().width() < 1)
        return style;
    ToolStyle screen = style;
    // A size of 40 on a 2000 pixel picture shown 500 points wide becomes 10.
    screen.fontSize = std::max(1.0, style.fontSize * canvas_.imageRect().width() / canvas_.document->source().width());
    return screen;
}

namespace {

// Picture pixels as the view's font: the widget's own dots per inch turn points into pixels.
QFont viewFont(const ToolStyle& style, const QWidget& widget) {
    QFont font = TextLayout::font(style);
    // At 96 dpi a size of 24 becomes 18 points, which the widget renders as 24 pixels.
    font.setPointSizeF(font.pointSizeF() * 72.0 / std::max(1, widget.logicalDpiY()));
    return font;
}

} // namespace

void CanvasTextEditing::begin(const std::shared_ptr<TextMark>& mark) {
    end();
    auto* view = new EditorTextView(&canvas_);
    view->setGeometry(overlayFrame(*mark).toAlignedRect());
    view->setPlainText(mark->text);
    mark_ = mark;
    view_ = view;
    editBegun_ = false;
    // Remembered because the mark can leave the document during the session, and end() must tell
    // that from a mark that was never added.
    wasCommitted_ = inDocument();
    restyle();
    view->moveCursor(QTextCursor::End);
    // Connected after the initial text is set, so filling the editor does not count as typing.
    QObject::connect(view, &QPlainTextEdit::textChanged, view, [this] { textChanged(); });
    view->onEscape = [this] { canvas_.endTextEditing(); };
    view->show();
    view->setFocus(Qt::OtherFocusReason);
    canvas_.marksChanged();
}

void CanvasTextEditing::restyle() {
    if (!mark_ || !view_)
        return;
    const ToolStyle screen = screenStyle(mark_->style);
    view_->setFont(viewFont(screen, canvas_));
    QPalette palette = view_->palette();
    QColor colour = mark_->style.color.isValid() ? mark_->style.color.toRgb() : QColor(Qt::black);
    // Typed text shows opaque in the editor even if the mark's colour is translucent.
    colour.setAlphaF(1);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::Base, Qt::transparent);
    view_->setPalette(palette);
    view_->document()->setDefaultTextOption(QTextOption(mark_->style.alignment));
    reposition();
}

void CanvasTextEditing::reposition() {
    if (mark_ && view_)
        view_->setGeometry(overlayFrame(*mark_).toAlignedRect());
    canvas_.update();
}

void CanvasTextEditing::textChanged() {
    if (!mark_ || !view_)
        return;
    const QString typed = view_->toPlainText();
    if (typed == mark_->text)
        return;
    const bool committed = inDocument();
    // Opened once per session, before the first change reaches the mark; a new mark outside the
    // document needs no edit.
    if (committed && !editBegun_) {
        canvas_.document->beginEdit();
        editBegun_ = true;
    }
    mark_->text = typed;
    reposition();
    if (committed && canvas_.onChange)
        canvas_.onChange();
}

void CanvasTextEditing::end() {
    if (!mark_)
        return;
    const std::shared_ptr<TextMark> mark = mark_;
    const QString typed = view_ ? view_->toPlainText() : QString();
    if (view_) {
        view_->disconnect();
        view_->onEscape = nullptr;
        view_->hide();
        view_->deleteLater();
    }
    const bool committed = inDocument();
    const bool wasCommitted = wasCommitted_;
    // The session is cleared before focus moves and callbacks run, so a nested call to end() finds
    // no mark and returns.
    mark_.reset();
    view_.clear();
    editBegun_ = false;
    wasCommitted_ = false;
    canvas_.draft.reset();
    canvas_.setFocus(Qt::OtherFocusReason);

    const QString trimmed = typed.trimmed();
    bool changed = false;
    if (!trimmed.isEmpty()) {
        if (committed && mark->text != trimmed) {
            mark->text = trimmed;
            changed = true;
        } else if (!committed && !wasCommitted && canvas_.document) {
            mark->text = trimmed;
            canvas_.document->add(mark);
            changed = true;
        }
    } else if (committed) {
        // Emptying a mark deletes it, and whitespace alone counts as empty; a new mark left empty
        // is simply dropped.
        canvas_.document->remove(mark);
        changed = true;
    }
    if (changed && canvas_.onChange)
        canvas_.onChange();
    canvas_.marksChanged();
    callIfSet(canvas_.onSelect, nullptr);
}

} // namespace quillane

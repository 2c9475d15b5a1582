#pragma once

#include "editor/EditorTextView.h"
#include "editor/ToolStyle.h"

#include <QPointer>
#include <QRectF>
#include <memory>

namespace quillane {

class EditorCanvasView;
class TextMark;

// Typing a text mark in place: a text view laid over the mark at the canvas's zoom while the
// canvas stops painting the mark, the mark's text kept in step, and on closing the trimmed
// text kept, added or removed with one undo step for the whole edit.
class CanvasTextEditing {
public:
    explicit CanvasTextEditing(EditorCanvasView& canvas);
    ~CanvasTextEditing();

    void begin(const std::shared_ptr<TextMark>& mark);
    void end();
    bool isOpen() const { return mark_ != nullptr; }
    std::shared_ptr<TextMark> mark() const { return mark_; }
    EditorTextView* view() const { return view_; }
    bool isCommitted() const;

    // The view's rectangle over a mark: hanging from its top-left corner, at least 12 pt.
    QRectF overlayFrame(const TextMark& mark) const;
    // The style with its font size at the canvas's zoom.
    ToolStyle screenStyle(const ToolStyle& style) const;
    // The view takes the mark's current font, colour and place.
    void restyle();
    // The view follows a zoom, resize or pan.
    void reposition();

private:
    void textChanged();
    bool inDocument() const;

    EditorCanvasView& canvas_;
    std::shared_ptr<TextMark> mark_;
    QPointer<EditorTextView> view_;
    bool editBegun_ = false;
    bool wasCommitted_ = false;
};

} // namespace quillane

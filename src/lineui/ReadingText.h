#pragma once

#include <QPlainTextEdit>

namespace quillane {

// A card's text in the zoom preview, whole, wrapped, scrollable and selectable, set as plain
// text whatever it holds. Its paddings are paper (they move a pinned window); the text is not.
class ReadingText : public QPlainTextEdit {
    Q_OBJECT
public:
    ReadingText();

    void show(const QString& text, bool isCode);
    bool isCode() const { return isCode_; }

private:
    bool isCode_ = false;
};

} // namespace quillane

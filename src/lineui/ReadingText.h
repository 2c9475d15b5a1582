#pragma once

#include <QPlainTextEdit>

namespace quillane {

// A card's text in the zoom preview, whole, wrapped, scrollable and selectable, set as plain
// text whatever it holds. Its paddings are paper (they move a pinned window); the text is not.
// Controls and direction marks show as OutsideText's mark; a copied selection is the card's
// own text, marks and all as they were.
class ReadingText : public QPlainTextEdit {
    Q_OBJECT
public:
    ReadingText();

    void show(const QString& text, bool isCode);
    bool isCode() const { return isCode_; }

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The card's text from `start` to `end`, places in the shown document.
    QString original(int start, int end) const;

    bool isCode_ = false;
    QString original_;
};

} // namespace quillane

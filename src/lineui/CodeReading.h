#pragma once

#include <QString>
#include <QWidget>

namespace quillane {

// The strip under a picture that shows its first QR code: the contents in at most four
// lines, and where the card menu takes the user from here (open the link or copy it).
// Painted as plain text; nothing in it can be selected.
class CodeReading : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxLines = 4;

    CodeReading();

    void show(const QString& text, bool isLink);
    const QString& text() const { return text_; }
    bool isLink() const { return isLink_; }
    // The contents as drawn: at most four lines, the last cut off with an ellipsis.
    QStringList drawnLines() const;
    QString hint() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont contentsFont() const;
    QFont hintFont() const;
    QStringList linesFor(int width) const;
    int textWidth(int width) const;

    QString text_;
    bool isLink_ = false;
};

} // namespace quillane

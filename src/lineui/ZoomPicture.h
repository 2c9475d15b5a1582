#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

namespace quillane {

class CodeReading;

// A picture in the zoom preview: scaled to fit both ways and centred, the paper showing on
// the sides it does not reach, with the strip of its first QR code underneath when there is
// one. Clipped to rounded corners; a press on it moves a pinned window.
class ZoomPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 12;

    ZoomPicture();

    void show(const QImage& picture, const std::optional<std::pair<QString, bool>>& code);
    const QImage& picture() const { return picture_; }
    CodeReading* codeReading() const { return code_; }
    // Where the picture is drawn, in this widget's coordinates.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeStrip();

    QImage picture_;
    QImage scaled_;
    CodeReading* code_;
};

} // namespace quillane

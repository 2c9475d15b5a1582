#pragma once

#include <QPaintEngine>

namespace quillane {

class PictureRecorder;

// PictureRecorder's engine: a picture drawn is kept with the painter's state at that moment;
// anything else drawn, or any picture drawn under a clip or a way of composing other than
// laying over or replacing, is refused, in the name of what the painter paints.
class PictureRecordingEngine : public QPaintEngine {
public:
    explicit PictureRecordingEngine(PictureRecorder& recorder);

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }

    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;

    void drawRects(const QRect*, int) override { giveUp(); }
    void drawRects(const QRectF*, int) override { giveUp(); }
    void drawLines(const QLine*, int) override { giveUp(); }
    void drawLines(const QLineF*, int) override { giveUp(); }
    void drawEllipse(const QRectF&) override { giveUp(); }
    void drawEllipse(const QRect&) override { giveUp(); }
    void drawPath(const QPainterPath&) override { giveUp(); }
    void drawPoints(const QPointF*, int) override { giveUp(); }
    void drawPoints(const QPoint*, int) override { giveUp(); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { giveUp(); }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { giveUp(); }
    void drawTextItem(const QPointF&, const QTextItem&) override { giveUp(); }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { giveUp(); }

private:
    void giveUp();

    PictureRecorder& recorder_;
};

} // namespace quillane

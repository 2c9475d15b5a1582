#pragma once

#include <QAbstractButton>
#include <functional>

namespace quillane {

// A plain toolbar button of the note editor: no bezel, its whole frame clickable, its face
// drawn by a function (a symbol, a tint dot, the Save capsule).
class EditorButton : public QAbstractButton {
    Q_OBJECT
public:
    using Face = std::function<void(QPainter& painter, const QRectF& frame)>;

    EditorButton(QSize size, Face face, QWidget* parent = nullptr);

    // The toolbar's symbols: "bold", "list.bullet", "list.number", "checklist", "mic",
    // "waveform", "bell", "bell.fill", "xmark".
    static void paintSymbol(QPainter& painter, const QString& name, const QRectF& frame, const QColor& ink);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Face face_;
};

} // namespace quillane

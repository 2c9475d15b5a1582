#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>
#include <variant>

class QWidget;

namespace quillane {

// What the window renderers share: letting a window that is never shown settle (posted
// events delivered, layouts done, timers run for a moment) and drawing one of its widgets
// off screen into PNG bytes over a ground colour.
class SnapshotPump {
public:
    static constexpr int passes = 3;
    static constexpr int passMs = 50;

    // Three passes of: deliver what is posted, lay out the window's widgets, and run the
    // event loop for 0.05 s.
    static void pump(QWidget* window);

    // The PNG bytes of `view` drawn over `ground` filled across its bounds, or the failure
    // ("could not make a bitmap for (0.0, 0.0, 640.0, 440.0)", "could not encode the
    // bitmap"), to be printed after the renderer's own prefix.
    static std::variant<QByteArray, QString> snapshot(QWidget* view, const QColor& ground);

    // Replaces the file at `path` with the bytes; the failure's description when it cannot.
    static std::optional<QString> write(const QByteArray& png, const QString& path);

    // "(x, y, width, height)", each with a fractional part: "(0.0, 0.0, 700.0, 620.0)".
    static QString describe(const QRectF& bounds);
};

} // namespace quillane

#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace quillane {

// An island holding a row of controls: floating (rounded 12 pt, a ring and a soft shadow) or
// a flat tray. It follows the light and dark appearance when painted, and shows the arrow
// cursor so the canvas's tool cursors stop at its edge.
class EditorGroup : public QWidget {
    Q_OBJECT
public:
    enum class Surface { tray, floating };

    EditorGroup(const QList<QWidget*>& views, int spacing, Surface surface, QWidget* parent = nullptr);

    Surface surface() const { return surface_; }
    QHBoxLayout* inner() const { return inner_; }
    // The margin around the island's body left for its shadow.
    static constexpr int shadowRoom = 8;
    QRect body() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Surface surface_;
    QHBoxLayout* inner_;
};

} // namespace quillane

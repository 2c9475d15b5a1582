#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace quillane {

// The toolkit starts a tooltip's rest only on a motion it heard from the X server. A window
// that let the pointer through until a moment ago hears the pointer come in but none of the
// motions that brought it there: this rests for it, and once the pointer has stayed put for the
// usual delay, shows the tip of what lies under it.
class ToolTipRest : public QObject {
    Q_OBJECT
public:
    // Lives as the window's child.
    explicit ToolTipRest(QWidget* window);

    // The pointer now lies in the window, and no motion of it was heard there.
    void pointerCameIn();

private:
    void rested();

    QWidget* window_;
    QTimer timer_;
    QPoint restingAt_;
};

} // namespace quillane

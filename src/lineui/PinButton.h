#pragma once

#include <QAbstractButton>
#include <functional>

namespace quillane {

// The zoom preview's pin: "pin" while the preview closes as it likes, "pin.fill" in the clay
// accent while it is kept open. Whoever changes isPinned calls refresh().
class PinButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 22;
    static constexpr int symbolSize = 12;

    PinButton();

    std::function<void()> onPress;
    bool isPinned = false;

    // Redraws the face and sets the tooltip from isPinned.
    void refresh();
    QString symbolName() const;

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace quillane

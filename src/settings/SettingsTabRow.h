#pragma once

#include <QList>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

namespace quillane {

// The row of pill tabs across the top of the settings window. The chosen tab sits on a clay
// capsule that slides to the next one chosen.
class SettingsTabRow : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        QString label;
        QString symbol;
    };
    explicit SettingsTabRow(QList<Tab> tabs, int chosen, QWidget* parent = nullptr);

    int chosen() const { return chosen_; }
    void choose(int index);
    // Where each tab stands in the row.
    QRectF tabRect(int index) const;
    QSize sizeHint() const override;

signals:
    void chosenChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont fontFor(int index) const;
    double labelWidth(int index) const;
    double tabWidth(int index) const;
    void fitPadding();
    void layoutTabs();

    QList<Tab> tabs_;
    QList<QRectF> rects_;
    int chosen_ = 0;
    double padding_ = 12;
    int fontPixels_ = 12;
    QRectF pill_;
    QVariantAnimation slide_;
};

} // namespace quillane

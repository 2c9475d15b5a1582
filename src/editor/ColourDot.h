#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>

namespace quillane {

// A round 18 × 18 pt colour well: a preset's colour, or the custom dot with its plus and the
// colour it borrows. A clay ring marks the picked one.
class ColourDot : public QAbstractButton {
    Q_OBJECT
public:
    ColourDot(const QColor& colour, bool isCustom, const QString& tip, QWidget* parent = nullptr);
    // The tooltip, also what assistive technology reads out.
    void setTip(const QString& tip);

    QColor colour;
    bool isCustom;
    bool isPicked = false;
    std::optional<QColor> borrowed;

    // Two colours match when red, green and blue each differ by less than 0.004, as given or
    // as the light or dark value of a named colour; alpha is not compared.
    static bool matches(const QColor& a, const QColor& b);

    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillane

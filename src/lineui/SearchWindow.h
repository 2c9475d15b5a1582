#pragma once

#include <QColor>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>
#include <chrono>

class QLabel;
class QLineEdit;

namespace quillane {

class SearchModel;

// The small panel laid over the pager's search area that holds the search field: the line's
// own panel never takes the keyboard, so this one takes it itself when it opens. Unmanaged
// by the window manager, like the line's panel, so it stacks above it. Shows the text of the
// model and writes every keystroke back to it.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 120;
    static constexpr int rowHeight = 22;
    static constexpr int hintGap = 8;
    static constexpr int narrowestField = 80;
    // The hint fades and the row re-centres over this time when the text turns empty or not.
    static constexpr auto hintFade = std::chrono::milliseconds(120);

    explicit SearchWindow(SearchModel& model);

    QLineEdit* field() const { return field_; }
    QLabel* hint() const { return hint_; }

    // Gives the field the keyboard with the caret after the text and nothing selected.
    void focusField();
    // The caret goes to the end and nothing stays selected.
    static void clearSelection(QLineEdit& field);

    // Shows the panel in front and gives it the keyboard.
    void orderIn();
    // Without a compositor the see-through parts would show black: what lies beneath (the
    // pager's own drawing), painted behind the field instead. Null with a compositor.
    void setBackdrop(const QPixmap& beneath);

signals:
    // Return in the field.
    void submitted();
    // The panel lost the keyboard.
    void resignedKey();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followText(const QString& text);
    // How far the hint shows, 0 (gone, the field alone in the middle) to 1 (whole).
    void setHintShown(double shown);
    void placeRow();

    SearchModel& model_;
    QLineEdit* field_;
    QLabel* hint_;
    QPixmap backdrop_;
    QColor hintColour_; // whole, before the fade
    double hintShown_ = 0;
    QVariantAnimation hintFade_;
};

} // namespace quillane

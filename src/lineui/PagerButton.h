#pragma once

#include <QAbstractButton>

namespace quillane {

// One plain button of the pager bar: a symbol or a short title, drawn in the clay accent while
// lit and in the secondary label colour otherwise; its whole padded frame takes the click.
class PagerButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { symbol, title };

    PagerButton(Look look, const QString& content, QWidget* parent = nullptr);

    Look look() const { return look_; }
    void setContent(const QString& content);
    QString content() const { return content_; }
    void setLit(bool lit);
    bool isLit() const { return lit_; }
    void setPadding(int left, int right);
    // A fixed frame in place of the size the content asks for.
    void setFrame(QSize size);

    QSize sizeHint() const override;
    // A title's face: 10 pt, medium.
    QFont titleFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    QString content_;
    bool lit_ = false;
    int padLeft_ = 4;
    int padRight_ = 4;
    QSize frame_;
};

} // namespace quillane

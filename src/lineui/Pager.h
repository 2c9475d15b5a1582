#pragma once

#include "core/Line.h"
#include "lineui/CachedLayer.h"

#include <QLabel>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace quillane {

class DateButton;
class PagerButton;
class PagerStep;

// The small capsule under the cards: which cards of the deck are on the rope, steppers to page
// through them, and the deck's narrowing tools (kinds, search, pinned only and dates on the
// clipboard deck; tints and recordings only on the notes deck). Every switch it shows is a
// property of the `Line`, so it keeps only how far its rows are unfolded.
class Pager : public QWidget {
    Q_OBJECT
public:
    explicit Pager(Line& line, QWidget* parent = nullptr);

    // "0", or the first and last card on the rope and the count: "3–7 / 42".
    static QString countLabel(int count, int shown, int offset);
    static QString filterTitle(Line::Filter filter);
    // The count's label at its widest for that many cards: "42–42 / 42".
    static QString widestCountLabel(int count);

    // The line view's figures: how many cards hang and how many fit.
    void setFigures(int shown, int fits);
    // Shows the bar with its centre at `centre` (parent coordinates), or hides it.
    void follow(QPointF centre, bool visible);
    // Where the bar's corner lies with its centre at `centre`.
    QPoint cornerFor(QPointF centre) const;

    QString countText() const { return count_->text(); }
    bool isExpanded() const { return expanded_; }
    DateButton& dateButton() const { return *dates_; }
    // The area the open search panel lies over, in the line view's coordinates; none while
    // the search is closed.
    QRectF searchFieldRect() const;

signals:
    // The search button was pressed: the search window should open over the bar.
    void searchRequested();
    // The bar's frame in the parent's coordinates, whenever it moves or changes size.
    void frameChanged(const QRectF& frame);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString toolsKey() const;
    void rebuildTools();
    void addClipboardTools();
    void addNotesTools();
    void addDivider();
    void addFilterPills();
    void addCollapsedFilter();
    void addSearchTools();
    void reportSearchField();
    PagerButton* addTool(const QString& name, PagerButton* button, std::function<void()> press);
    void collapseFilters();
    void updateCount();
    // Takes the size the row asks for, keeping the centre.
    void fit();
    void lean(double by);

    Line& line_;
    int shown_ = 0;
    int fits_ = 1;
    bool expanded_ = false;
    QString builtTools_;
    QPointF centre_;
    PagerStep* back_;
    QLabel* count_;
    PagerStep* forward_;
    QWidget* tools_;
    QHBoxLayout* toolRow_;
    DateButton* dates_;
    QWidget* searchField_ = nullptr;
    // The capsule is drawn again on every frame the line slides: it is kept as a picture.
    CachedLayer capsule_;
};

} // namespace quillane

#pragma once

#include "lineui/SearchModel.h"
#include "lineui/SearchWindow.h"

#include <QObject>
#include <QPointer>
#include <QPixmap>
#include <QRectF>
#include <functional>

namespace quillane {

class SearchWindow;

// Owns the search panel and the model the pager watches. Opens the panel over the pager's
// search area while the line is down and gives its field the keyboard; closes it on Esc,
// the close button, Return or losing the keyboard (the last two keep the text, and so the
// line's query); reopens a search left with text whenever the line comes down.
// Main thread only.
class SearchController : public QObject {
    Q_OBJECT
public:
    static constexpr int resignCloseMs = 150;
    static constexpr qreal fieldWidth = 186;
    static constexpr qreal fieldHeight = 22;

    static SearchController& shared();

    SearchModel& model() { return model_; }
    const SearchModel& model() const { return model_; }

    // The magnifying glass: opens the search, only while the line is down.
    void open();
    // Closes the search and empties its text.
    void close();
    // The line came down; a search left with text opens again.
    void lineDidShow();
    // The line went up: the panel closes, the text stays.
    void lineDidHide();
    bool isLineRevealed() const { return isLineRevealed_; }

    // The pager's search area in the line view's coordinates and the line panel's frame
    // (Qt's global coordinates); a zero rectangle is ignored.
    void fieldDidMove(const QRectF& field, const QRectF& panelFrame);
    QRectF lastFieldRect() const { return lastFieldRect_; }
    // What lies under the field as the line draws it; asked each time the panel is placed.
    void setBackdropSource(std::function<QPixmap()> source) { backdropSource_ = std::move(source); }
    QRectF lastPanelFrame() const { return lastPanelFrame_; }

    SearchWindow* window() const { return window_; }
    int openedAt() const { return openedAt_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchController();
    void openChanged(bool open);
    void orderIn();
    void placeWindowOverField();
    SearchWindow* makeWindowIfNeeded();
    void focusTheField();
    void resignedKey();
    void refreshBackdrop();

    SearchModel model_;
    QPointer<SearchWindow> window_;
    bool isLineRevealed_ = false;
    QRectF lastFieldRect_;
    QRectF lastPanelFrame_;
    int openedAt_ = 0;
    std::function<QPixmap()> backdropSource_;
    bool compositing_ = false;
    bool drawingBackdrop_ = false;
};

} // namespace quillane

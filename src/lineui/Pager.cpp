/*
 * Builds and runs the bar that pages the line: step buttons around a count, then a row of tools
 * that depends on the deck. Signals from the Line and the shared search model that may alter the
 * tools compare toolsKey with the key of the built row, and the row is rebuilt when they differ;
 * the count is refreshed on its own. Presses go to the Line or the search controller, whose
 * signals lead back here. The owner places the bar through follow and gives the page figures
 * through setFigures, while frameChanged and the search field's reports tell where it lies.
 */
#include "lineui/Pager.h"

#include "core/LinePaging.h"
#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "lineui/DateButton.h"
#include "uikit/Glass.h"
#include "uikit/LinePalette.h"
#include "lineui/PagerButton.h"
#include "lineui/PagerStep.h"
#include "lineui/SearchController.h"
#include "lineui/TintDot.h"
#include "platform/Appearance.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace quillane {

namespace {

// This is the order of the pills from left to right; the first and last get a narrower outer
// padding.
constexpr std::array<Line::Filter, 6> filterCases{Line::Filter::all,    Line::Filter::text,  Line::Filter::link,
                                                  Line::Filter::colour, Line::Filter::image, Line::Filter::file};
constexpr double hoverLean = -1.5;

// A padding of 5 gives a widget 11 wide with the line at x = 5; a padding of 0 gives just the
// line. The colour is taken from the appearance at the moment of building.
QWidget* hairline(int padding) {
    auto* line = new QWidget;
    line->setFixedSize(padding * 2 + 1, 11);
    line->setContentsMargins(padding, 0, padding, 0);
    line->setAttribute(Qt::WA_TranslucentBackground);
    QColor colour = LinePalette::secondary(Appearance::isDark());
    colour.setAlphaF(0.22);
    line->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* fill = new QWidget(line);
    fill->setGeometry(padding, 0, 1, 11);
    fill->setAutoFillBackground(true);
    QPalette palette = fill->palette();
    palette.setColor(QPalette::Window, colour);
    fill->setPalette(palette);
    return line;
}

} // namespace

Pager::Pager(Line& line, QWidget* parent) : QWidget(parent), line_(line) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(6);
    // fits_ is read at the press, so a step uses the latest page size from setFigures.
    back_ = new PagerStep(PagerStep::Direction::back, [this] { line_.pan(-1, fits_); });
    forward_ = new PagerStep(PagerStep::Direction::forward, [this] { line_.pan(1, fits_); });
    count_ = new QLabel;
    QFont font = count_->font();
    Vux::setPoints(font, 10);
    font.setWeight(QFont::Medium);
    font.setStyleHint(QFont::Monospace);
    count_->setFont(font);
    QPalette palette = count_->palette();
    palette.setColor(QPalette::WindowText, LinePalette::secondary(Appearance::isDark()));
    count_->setPalette(palette);
    count_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(back_);
    row->addWidget(count_);
    row->addWidget(forward_);
    tools_ = new QWidget;
    toolRow_ = new QHBoxLayout(tools_);
    toolRow_->setContentsMargins(0, 0, 0, 0);
    toolRow_->setSpacing(0);
    row->addWidget(tools_);
    // Made once and kept through all rebuilds, unlike the other tools, so its unfolded level
    // outlives a new row.
    dates_ = new DateButton(line_, tools_);
    connect(dates_, &DateButton::levelChanged, this, [this] { adjustSize(); });

    // Any of these can change which tools are shown or lit as well as the count. The key spares
    // the buttons when just the cards changed.
    for (auto signal : {&Line::deckChanged, &Line::showingChanged, &Line::showingPinnedChanged,
                        &Line::showingRecordingsChanged, &Line::showingTintsChanged, &Line::itemsChanged,
                        &Line::notesChanged})
        connect(&line_, signal, this, [this] {
            if (toolsKey() != builtTools_)
                rebuildTools();
            updateCount();
        });
    // None of these enters toolsKey, so the figures alone are refreshed.
    for (auto signal : {&Line::panOffsetChanged, &Line::dateRangeChanged, &Line::queryChanged})
        connect(&line_, signal, this, &Pager::updateCount);
    SearchModel& search = SearchController::shared().model();
    // The key holds whether the search text is empty, not the text itself: the first letter typed
    // rebuilds the row, the second does not.
    const auto followSearch = [this] {
        if (toolsKey() != builtTools_)
            rebuildTools();
    };
    connect(&search, &SearchModel::isOpenChanged, this, followSearch);
    connect(&search, &SearchModel::textChanged, this, followSearch);
    connect(&line_, &Line::filterCollapsed, this, &Pager::collapseFilters);
    rebuildTools();
    updateCount();
}

QString Pager::countLabel(int count, int shown, int offset) {
    if (count <= 0)
        return QStringLiteral("0");
    // An offset past the end would read "36–32 / 32": the first figure never passes the count.
    const int first = std::clamp(offset, 0, count - 1);
    // Of 32 cards with 5 shown, an offset of 30 gives "31–32 / 32". A shown count below 1 is
    // treated as one card.
    const int last = std::min(count, first + std::max(shown, 1));
    return QStringLiteral("%1%2%3 / %4").arg(first + 1).arg(QChar(0x2013)).arg(last).arg(count);
}

// These are the untranslated titles; addFilterPills passes them through Localization.
QString Pager::filterTitle(Line::Filter filter) {
    switch (filter) {
    case Line::Filter::all: return QStringLiteral("All");
    case Line::Filter::text: return QStringLiteral("Text");
    case Line::Filter::link: return QStringLiteral("Links");
    case Line::Filter::colour: return QStringLiteral("Colours");
    case Line::Filter::image: return QStringLiteral("Pictures");
    case Line::Filter::file: return QStringLiteral("Files");
    }
    return {};
}

void Pager::setFigures(int shown, int fits) {
    // Asked on every frame of a slide: the label is laid out again only when a figure changed.
    if (shown == shown_ && std::max(fits, 1) == fits_)
        return;
    // fits_ stays at least 1, since it serves as the page size for stepping and for the page's
    // start.
    shown_ = shown;
    fits_ = std::max(fits, 1);
    updateCount();
}

void Pager::updateCount() {
    // The stored offset is kept as set while the deck shrinks; the rope shows the clamped page.
    const int count = line_.matchingCount();
    count_->setText(countLabel(count, shown_, LinePaging::pageStart(line_.panOffset(), count, fits_)));
    // Room for the count's widest form, so that paging neither clips it nor shakes the bar.
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance(widestCountLabel(count)));
    fit();
}

// Neither figure of the range can have more digits than the count, so the count stands in for
// both: 128 gives "128–128 / 128".
QString Pager::widestCountLabel(int count) {
    return count <= 0 ? QStringLiteral("0") : QStringLiteral("%1%2%1 / %1").arg(count).arg(QChar(0x2013));
}

// A hidden bar is resized but not moved; follow places it when it comes back.
void Pager::fit() {
    adjustSize();
    // Re-centre on the same point now that the width may have changed.
    if (isVisible())
        move((centre_ - QPointF(width() / 2.0, height() / 2.0)).toPoint());
}

bool Pager::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Buttons made for a new row show a moment after they are added, and only then count
    // in the row's size: the bar follows whenever its row asks for another size.
    if (event->type() == QEvent::LayoutRequest)
        fit();
    return handled;
}

// The centre is stored even while hidden, since fit re-centres on it later. Hiding sends one empty
// frame, and further calls while hidden send nothing.
void Pager::follow(QPointF centre, bool visible) {
    centre_ = centre;
    if (!visible) {
        if (!isHidden()) {
            hide();
            emit frameChanged(QRectF());
        }
        return;
    }
    adjustSize();
    move(cornerFor(centre));
    if (isHidden()) {
        // The unfolded rows start afresh each time the bar comes back.
        expanded_ = false;
        dates_->fold();
        rebuildTools();
        show();
    }
    emit frameChanged(QRectF(geometry()));
}

// A bar of 200 × 24 centred on (400, 50) gets its corner at (300, 38).
QPoint Pager::cornerFor(QPointF centre) const {
    return (centre - QPointF(width() / 2.0, height() / 2.0)).toPoint();
}

void Pager::collapseFilters() {
    expanded_ = false;
    dates_->fold();
    // Every new card asks for this; a row already folded stays as it is.
    if (toolsKey() != builtTools_)
        rebuildTools();
}

// Tools are appended, so the order of the calls is the order from left to right. With the bar as
// context, the connection ends when the bar goes.
PagerButton* Pager::addTool(const QString& name, PagerButton* button, std::function<void()> press) {
    button->setObjectName(name);
    connect(button, &QAbstractButton::clicked, this, std::move(press));
    toolRow_->addWidget(button);
    return button;
}

void Pager::addDivider() { toolRow_->addWidget(hairline(5)); }

// What the tool row is made from; a change of the cards that leaves it the same (every new
// copy) leaves the row alone.
QString Pager::toolsKey() const {
    // Whatever the tool builders read to choose, light or label a button has to be part of this
    // key; a value left out would leave the old button standing after it changed.
    QString key = Line::rawValue(line_.deck());
    if (line_.deck() == Line::Deck::clipboard) {
        const SearchModel& search = SearchController::shared().model();
        key += QStringLiteral("|%1|%2|%3|%4|%5")
                   .arg(line_.filterHidesSomething() || expanded_)
                   .arg(Line::rawValue(line_.showing()))
                   .arg(line_.showingPinned())
                   .arg(search.isOpen())
                   .arg(search.text().isEmpty());
        return key;
    }
    // The order of the tints counts too, and a chosen one is marked with "+".
    for (const NoteTintChoice choice : line_.pillTints())
        key += QLatin1Char('|') + rawValue(choice) + (line_.showingTints().count(choice) ? QStringLiteral("+") : QString());
    key += QStringLiteral("|%1|%2").arg(line_.hasRecordings()).arg(line_.showingRecordings());
    return key;
}

void Pager::rebuildTools() {
    // Taken before building, so later signals compare with the state this row was made from.
    builtTools_ = toolsKey();
    // Cleared before the old field is dismissed, so that the event filter and the backdrop source
    // no longer use it.
    searchField_ = nullptr;
    // Taken out of the layout before the clearing loop; addClipboardTools puts it back at the end
    // of its row.
    toolRow_->removeWidget(dates_);
    while (QLayoutItem* item = toolRow_->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != dates_) {
            // Hidden at once: until it is deleted it would still draw, in a grab of the line
            // made meanwhile (the search field's backdrop) among the new row's buttons.
            widget->hide();
            // Deleted later because a rebuild may run inside the click of one of these very
            // buttons, which must outlive its own signal. Deleting the layout item below does not
            // delete its widget.
            widget->deleteLater();
        }
        delete item;
    }
    if (line_.deck() == Line::Deck::clipboard)
        addClipboardTools();
    else
        addNotesTools();
    // On the notes deck the date button is in no layout but is still a child of tools_, so it has
    // to be hidden explicitly. Dismissed buttons can also still be children here, which is why the
    // loop below shows just those found in the layout.
    dates_->setVisible(line_.deck() == Line::Deck::clipboard);
    // The new buttons count in the row's size only once they are shown.
    for (QWidget* child : tools_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (toolRow_->indexOf(child) >= 0 && child != dates_)
            child->show();
    // The inner row takes its new size first, as the bar's size in fit depends on it.
    tools_->adjustSize();
    fit();
}

void Pager::addClipboardTools() {
    addDivider();
    // The pills stay unfolded while a filter hides something, so the reason for missing cards
    // remains in view.
    if (line_.filterHidesSomething() || expanded_)
        addFilterPills();
    else
        addCollapsedFilter();
    addDivider();
    addSearchTools();
    addDivider();
    const bool pinnedOnly = line_.showingPinned();
    // The press changes the line alone; the button's symbol, light and tip are renewed when
    // showingPinnedChanged leads to a rebuild.
    PagerButton* pin = addTool(
        QStringLiteral("pinnedOnly"),
        new PagerButton(PagerButton::Look::symbol, pinnedOnly ? QStringLiteral("pin.fill") : QStringLiteral("pin")),
        [this] { line_.setShowingPinned(!line_.showingPinned()); });
    pin->setLit(pinnedOnly);
    pin->setToolTip(Localization::string(pinnedOnly ? QStringLiteral("Watching what is pinned")
                                                    : QStringLiteral("Watch what is pinned")));
    addDivider();
    toolRow_->addWidget(dates_);
}

// While the search is open: the close mark and the clear area the search panel lies over;
// else the magnifying glass, in clay while a search keeps its text.
void Pager::addSearchTools() {
    const SearchModel& search = SearchController::shared().model();
    searchField_ = nullptr;
    if (!search.isOpen()) {
        PagerButton* glass = addTool(QStringLiteral("search"),
                                     new PagerButton(PagerButton::Look::symbol, QStringLiteral("magnifyingglass")),
                                     [this] { emit searchRequested(); });
        glass->setLit(!search.text().isEmpty());
        return;
    }
    PagerButton* close = addTool(QStringLiteral("searchClose"),
                                 new PagerButton(PagerButton::Look::symbol, QStringLiteral("xmark")),
                                 [] { SearchController::shared().close(); });
    close->setLit(true);
    // An empty widget that keeps the room free in the row; its size comes from the controller, so
    // that the panel and the gap agree.
    searchField_ = new QWidget;
    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setFixedSize(int(SearchController::fieldWidth), int(SearchController::fieldHeight));
    searchField_->setAttribute(Qt::WA_TranslucentBackground);
    // The layout can move the field while the bar itself stays put, so the field's own events are
    // watched.
    searchField_->installEventFilter(this);
    toolRow_->addWidget(searchField_);
    // The shared controller keeps this function, so it guards against a bar that is gone and a
    // field that a rebuild has removed; either gives a null pixmap. The field's corner is mapped
    // to the window because the grab is made there.
    SearchController::shared().setBackdropSource([pager = QPointer<Pager>(this)]() -> QPixmap {
        if (!pager || !pager->searchField_)
            return {};
        QWidget* top = pager->window();
        return top->grab(QRect(pager->searchField_->mapTo(top, QPoint(0, 0)), pager->searchField_->size()));
    });
}

bool Pager::eventFilter(QObject* watched, QEvent* event) {
    // Fields dismissed by a rebuild no longer match searchField_, so their last events are not
    // reported.
    if (watched == searchField_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                    event->type() == QEvent::Show))
        reportSearchField();
    return QWidget::eventFilter(watched, event);
}

// Given in the parent's coordinates, like the bar's own geometry; null without a field or a
// parent.
QRectF Pager::searchFieldRect() const {
    if (!searchField_ || !parentWidget())
        return {};
    return QRectF(QRect(searchField_->mapTo(parentWidget(), QPoint(0, 0)), searchField_->size()));
}

void Pager::reportSearchField() {
    const QRectF field = searchFieldRect();
    if (!field.isNull())
        SearchController::shared().fieldDidMove(field, line_.panelFrame());
}

void Pager::addFilterPills() {
    for (std::size_t i = 0; i < filterCases.size(); ++i) {
        const Line::Filter filter = filterCases[i];
        if (i > 0)
            toolRow_->addWidget(hairline(0));
        PagerButton* pill = addTool(QStringLiteral("pill-") + Line::rawValue(filter),
                                    new PagerButton(PagerButton::Look::title, Localization::string(filterTitle(filter))),
                                    [this, filter] {
                                        line_.setShowing(filter);
                                        // Cleared before the rebuild, or the key and the row would
                                        // still count as unfolded. The pills then remain just as
                                        // long as filterHidesSomething says so.
                                        expanded_ = false;
                                        rebuildTools();
                                    });
        // With six pills the first gets (4, 7), the last (7, 4) and those between (7, 7).
        pill->setPadding(i == 0 ? 4 : 7, i + 1 == filterCases.size() ? 4 : 7);
        pill->setLit(line_.showing() == filter);
    }
}

void Pager::addCollapsedFilter() {
    addTool(QStringLiteral("filters"),
            new PagerButton(PagerButton::Look::symbol, QStringLiteral("line.3.horizontal.decrease")), [this] {
                // Unfolding the filters folds the dates first, so this press does not leave both
                // taking room.
                if (dates_->level() > 0)
                    dates_->fold();
                expanded_ = true;
                rebuildTools();
            });
}

void Pager::addNotesTools() {
    const QList<NoteTintChoice> tints = line_.pillTints();
    if (!tints.isEmpty()) {
        addDivider();
        for (const NoteTintChoice choice : tints) {
            const bool on = line_.showingTints().count(choice) > 0;
            auto* dot = new TintDot(choice, on);
            dot->setObjectName(QStringLiteral("tint-") + rawValue(choice));
            // `on` is the state when the dot was made. That holds because the chosen tints are
            // part of toolsKey, so a change brings new dots. The set is copied, changed by one
            // tint and handed back whole, which leaves the other chosen tints as they were.
            connect(dot, &QAbstractButton::clicked, this, [this, choice, on] {
                std::set<NoteTintChoice> chosen = line_.showingTints();
                if (on)
                    chosen.erase(choice);
                else
                    chosen.insert(choice);
                line_.setShowingTints(chosen);
            });
            toolRow_->addWidget(dot);
        }
    }
    // The button stays while its filter is on, even when no recordings are left; otherwise the
    // filter could not be turned off here.
    if (line_.hasRecordings() || line_.showingRecordings()) {
        addDivider();
        const bool on = line_.showingRecordings();
        PagerButton* recordings = addTool(QStringLiteral("recordingsOnly"),
                                          new PagerButton(PagerButton::Look::symbol, QStringLiteral("waveform")),
                                          [this] { line_.setShowingRecordings(!line_.showingRecordings()); });
        recordings->setLit(on);
        recordings->setToolTip(Localization::string(on ? QStringLiteral("Watching recorded notes")
                                                       : QStringLiteral("Watch recorded notes")));
    }
}

// The two steps lean opposite ways: a hover gives -1.5 to the back step and 1.5 to the forward
// one.
void Pager::lean(double by) {
    back_->setLean(by);
    forward_->setLean(-by);
}

void Pager::enterEvent(QEnterEvent* event) {
    lean(hoverLean);
    QWidget::enterEvent(event);
}

void Pager::leaveEvent(QEvent* event) {
    lean(0);
    QWidget::leaveEvent(event);
}

void Pager::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) {
        emit frameChanged(QRectF(geometry()));
        // When the whole bar moves, the field keeps its place inside it and gets no move event of
        // its own, so its new position is reported from here.
        reportSearchField();
    }
}

void Pager::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible())
        emit frameChanged(QRectF(geometry()));
}

void Pager::hideEvent(QHideEvent* event) {
    // A bar hidden under the pointer may get no leave event in time, so the lean is undone here
    // too.
    lean(0);
    QWidget::hideEvent(event);
}

void Pager::paintEvent(QPaintEvent*) {
    const QRectF bounds(rect());
    // The capsule leaves half a unit free on each side: a bar of 200 × 24 gets one of 199 × 23.
    const QImage& capsule = capsule_.image(bounds, Appearance::isDark(), devicePixelRatioF(), [&](QPainter& into, bool dark) {
        Glass::paintCapsule(into, bounds.adjusted(0.5, 0.5, -0.5, -0.5), dark);
    });
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), capsule);
}

} // namespace quillane

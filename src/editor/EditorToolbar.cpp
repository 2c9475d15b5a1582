/*
 * Builds three groups of buttons over an editor canvas and keeps their look in step with the
 * editor. Undo, redo, copy, save and tool clicks leave through the callbacks it is given, while
 * the zoom buttons and the zoom menu drive the canvas directly. The constructor makes the buttons,
 * groups and sizes them and words their tips; place() then has to run for the first layout and
 * again for each new size. Selection, zoom and flashes are shown only when the owner calls in.
 */
#include "editor/EditorToolbar.h"

#include "core/CallIfSet.h"
#include "core/Localization.h"
#include "editor/EditorCanvasView.h"
#include "editor/EditorGroup.h"
#include "editor/EditorInk.h"
#include "platform/Appearance.h"
#include "editor/EditorSeparator.h"
#include "core/ShortcutHints.h"
#include "editor/ToolChip.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace quillane {

namespace {

// Its tip comes with the toolbar's applyLanguage().
ToolChip* chip(const QString& symbol, std::function<void()> action, QWidget* parent) {
    auto* button = new ToolChip(symbol, QString(), parent);
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        callIfSet(action);
    });
    return button;
}

} // namespace

EditorToolbar::EditorToolbar(QWidget* content, EditorCanvasView* canvas, Actions actions)
    : content_(content), canvas_(canvas) {
    undoButton = chip("arrow.uturn.backward", actions.undo, content);
    redoButton = chip("arrow.uturn.forward", actions.redo, content);
    undoButton->setFixedSize(26, 24);
    redoButton->setFixedSize(26, 24);
    copyButton = chip("doc.on.doc", actions.copy, content);
    writebackButton = chip("square.and.arrow.down", actions.save, content);
    zoomOutButton = chip("minus.magnifyingglass", [canvas] { canvas->stepZoom(-1, 10); }, content);
    zoomInButton = chip("plus.magnifyingglass", [canvas] { canvas->stepZoom(1, 10); }, content);
    zoomLabel = new QPushButton(QStringLiteral("100%"), content);
    zoomLabel->setFlat(true);
    zoomLabel->setFixedSize(44, 24);
    zoomLabel->setFocusPolicy(Qt::NoFocus);
    QFont font = zoomLabel->font();
    font.setPixelSize(11);
    zoomLabel->setFont(font);
    // The label belongs to the content widget but its click uses this toolbar, so the toolbar must
    // live as long as the label can be clicked.
    QObject::connect(zoomLabel, &QPushButton::clicked, zoomLabel, [this] { showZoomMenu(); });

    // A chip is made for each tool, but it joins the centre island only if the lists below name
    // it, so a new tool needs an entry there too. Those lists also set the order on screen, which
    // differs from the enum's.
    for (EditorTool tool : EditorTools::allCases()) {
        const QString symbol = tool == EditorTool::text ? QStringLiteral("Aa") : EditorTools::symbol(tool);
        ToolChip* button = chip(symbol, [actions, tool] { actions.tool(tool); }, content);
        button->setCheckable(true);
        toolButtons.insert(tool, button);
    }

    leftIsland = new EditorGroup({undoButton, redoButton}, 2, EditorGroup::Surface::floating, content);
    QList<QWidget*> centre{toolButtons[EditorTool::hand], zoomOutButton, zoomLabel, zoomInButton,
                           new EditorSeparator(content), toolButtons[EditorTool::select], toolButtons[EditorTool::crop],
                           new EditorSeparator(content)};
    for (EditorTool tool : {EditorTool::rectangle, EditorTool::ellipse, EditorTool::arrow, EditorTool::pen,
                            EditorTool::highlight, EditorTool::mosaic, EditorTool::number, EditorTool::text,
                            EditorTool::eyedropper})
        centre.append(toolButtons[tool]);
    centreIsland = new EditorGroup(centre, 3, EditorGroup::Surface::floating, content);
    rightIsland = new EditorGroup({copyButton, writebackButton}, 3, EditorGroup::Surface::floating, content);
    // place() centres and right-aligns by the islands' widths, so they need their sizes before it
    // runs.
    for (EditorGroup* island : {leftIsland, centreIsland, rightIsland})
        island->adjustSize();
    applyLanguage();
}

void EditorToolbar::applyLanguage() {
    undoButton->setTip(Localization::localized("Undo"));
    redoButton->setTip(Localization::localized("Redo"));
    copyButton->setTip(Localization::localized("Copy this version"));
    writebackButton->setTip(Localization::localized("Replace the original file with this version"));
    zoomOutButton->setTip(Localization::localized("Zoom Out"));
    zoomInButton->setTip(Localization::localized("Zoom In"));
    zoomLabel->setToolTip(Localization::localized("Zoom"));
    // The tip joins name and key, as in "Rectangle  R" in English.
    for (auto it = toolButtons.begin(); it != toolButtons.end(); ++it)
        it.value()->setTip(EditorTools::label(it.key()) + QStringLiteral("  ") + EditorTools::key(it.key()).toUpper());
}

void EditorToolbar::place(QSize size, QWidget* drawer) const {
    // Each island carries a margin of shadowRoom around its visible body. Taking it off the
    // offsets puts the body itself 12 from the top and 16 from the sides.
    const int room = EditorGroup::shadowRoom;
    const int top = 12 - room;
    leftIsland->move(16 - room, top);
    centreIsland->move((size.width() - centreIsland->width()) / 2, top);
    rightIsland->move(size.width() - 16 + room - rightIsland->width(), top);
    if (drawer) {
        drawer->adjustSize();
        // QRect::bottom() is one less than the true lower edge, hence the + 1. One room takes off
        // the centre island's margin and the other the drawer's, which leaves 8 between the
        // bodies. With a room of 10 and the edge at 54, the drawer goes to 42: its body starts at
        // 52, and the island's ends at 44.
        drawer->move((size.width() - drawer->width()) / 2, centreIsland->geometry().bottom() + 1 - 2 * room + 8);
    }
}

void EditorToolbar::pick(EditorTool tool) {
    for (auto it = toolButtons.begin(); it != toolButtons.end(); ++it) {
        it.value()->setChecked(it.key() == tool);
        it.value()->setPicked(it.key() == tool);
    }
}

void EditorToolbar::applyShortcutHints() {
    const bool enabled = ShortcutHints::isEnabled();
    for (auto it = toolButtons.begin(); it != toolButtons.end(); ++it) {
        const std::optional<QString> hint = enabled ? std::optional(EditorTools::key(it.key()).toUpper()) : std::nullopt;
        // The hint is a plain field, so the chip has to be told to repaint; that is done only
        // where the hint changed.
        if (it.value()->hint != hint) {
            it.value()->hint = hint;
            it.value()->update();
        }
    }
}

void EditorToolbar::fadeBars(bool active, QWidget* drawer) {
    for (QWidget* island : {static_cast<QWidget*>(leftIsland), static_cast<QWidget*>(centreIsland),
                            static_cast<QWidget*>(rightIsland), drawer}) {
        if (!island || island->isHidden())
            continue;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(island->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(island);
            // Qt starts an opacity effect at 0.7, so without this the first fade would begin with
            // a jump.
            effect->setOpacity(1);
            island->setGraphicsEffect(effect);
        }
        const double target = active ? 0.32 : 1.0;
        if (qFuzzyCompare(effect->opacity(), target))
            continue;
        auto* fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(active ? 120 : 220);
        // No start value is set, so the fade begins at the opacity of the moment: a drag that ends
        // at 0.6 brings the bar from 0.6 to 1. Bars already at the target were skipped above.
        fade->setEndValue(target);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void EditorToolbar::flash(ToolChip* chip, const QString& symbol, const QString& backTo) {
    // Each flash takes the next number for its chip, and its timer acts only if that number is
    // still the latest. With flashes at 0 and 600 ms, the timer at 1100 ms finds 2 where it holds
    // 1 and leaves the chip alone; the second one restores it at 1700 ms.
    const int generation = ++flashes_[chip];
    chip->setSymbol(symbol);
    chip->setPicked(true);
    QTimer::singleShot(1100, chip, [this, chip, generation, backTo] {
        if (flashes_.value(chip) != generation)
            return;
        chip->setSymbol(backTo);
        chip->setPicked(false);
    });
}

void EditorToolbar::setZoomLabel(double scale) {
    QPalette palette = zoomLabel->palette();
    // Set again on each call, so the text colour follows a change between light and dark at the
    // next zoom report.
    palette.setColor(QPalette::ButtonText, EditorInk::label(Appearance::isDark()));
    zoomLabel->setPalette(palette);
    zoomLabel->setText(QString::number(std::lround(scale * 100)) + u'%');
}

double EditorToolbar::screenScale() const {
    double s = 1;
    // A widget has no window handle until its native window is made; until then the primary
    // screen's ratio stands in, or 1 if there is no screen.
    if (const QWindow* window = zoomLabel->window()->windowHandle())
        s = window->devicePixelRatio();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        s = screen->devicePixelRatio();
    return std::max(1.0, s);
}

// The entry with no action stands for a separator. The actual-size title is worked out when the
// list is built, 50% at a pixel ratio of 2 and 67% at 1.5, while its action asks for the ratio
// again when chosen.
QList<std::pair<QString, std::function<void()>>> EditorToolbar::zoomItems() const {
    EditorCanvasView* canvas = canvas_;
    const double s = screenScale();
    return {
        {Localization::localized("Zoom to Fit"), [canvas] { canvas->setZoom(std::nullopt); }},
        {Localization::localized("Zoom In"), [canvas] { canvas->stepZoom(1, 10); }},
        {Localization::localized("Zoom Out"), [canvas] { canvas->stepZoom(-1, 10); }},
        {QString(), nullptr},
        {Localization::localized("Screen Actual Size") + QStringLiteral(" \u00B7 ") + QString::number(std::lround(100 / s)) + u'%',
         [this, canvas] { canvas->setZoom(1 / screenScale()); }},
        {QStringLiteral("50%"), [canvas] { canvas->setZoom(0.5); }},
        {QStringLiteral("100% \u00B7 ") + Localization::localized("Pixel for pixel"), [canvas] { canvas->setZoom(1.0); }},
        {QStringLiteral("200%"), [canvas] { canvas->setZoom(2.0); }},
        {QStringLiteral("400%"), [canvas] { canvas->setZoom(4.0); }},
    };
}

void EditorToolbar::showZoomMenu() {
    auto* menu = new QMenu(zoomLabel);
    // popup() returns at once, so the menu has to outlive this call and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Matched to zoomItems() by position, separator included: Ctrl+0 is at index 6, the 100%
    // entry. An item added there needs a place here too, or the later shortcuts shift and the last
    // index runs past the end.
    const QStringList keys{QStringLiteral("Ctrl+1"), QStringLiteral("Ctrl++"), QStringLiteral("Ctrl+-"), {}, {},
                           {},                       QStringLiteral("Ctrl+0"), {}, {}};
    int index = 0;
    for (const auto& [title, action] : zoomItems()) {
        if (!action) {
            menu->addSeparator();
        } else {
            QAction* item = menu->addAction(title, action);
            if (!keys[index].isEmpty())
                item->setShortcut(QKeySequence(keys[index]));
        }
        ++index;
    }
    menu->popup(zoomLabel->mapToGlobal(QPoint(0, zoomLabel->height() + 6)));
}

} // namespace quillane

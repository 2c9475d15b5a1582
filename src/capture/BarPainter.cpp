/*
 * Paints the capture toolbar in one pass from a layout computed anew out of the overlay's state.
 * draw fixes the order from back to front: shadow, capsule, guidance line and divider, then either
 * the collapsed result row or the shot chips, and the open menu last so that it lies on top. Bar
 * rectangles arrive as view points with y up and are turned into widget coordinates by toWidget
 * just before painting. Helpers such as chipGround leave their pen and brush on the painter, so
 * each step sets what it needs, and draw's save and restore keep the changes from the caller.
 */
#include "capture/BarPainter.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureInk.h"
#include "capture/OverlayCanvas.h"
#include "core/Localization.h"
#include "editor/EditorInk.h"
#include "core/ShortcutHints.h"
#include "uikit/SoftShadow.h"
#include "settings/TranslationCatalogue.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quillane {

namespace {

using State = CaptureState;

// Expects a rectangle already in widget coordinates. It has to run before the same shape is
// filled, or the shadow would darken the ground instead of lying beneath it.
void shadowUnder(QPainter& painter, const QRectF& local, double radius) {
    SoftShadow::paintRoundedRect(painter, local, radius, QColor::fromRgbF(0, 0, 0, 0.35f), 8,
                                 QPointF(0, 2));
}

// Text at its natural size, centred on a point (widget coordinates).
void drawCentred(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                 const QRectF& box) {
    painter.setFont(font);
    painter.setPen(colour);
    // TextDontClip lets text wider than the box run out evenly on both sides instead of being cut,
    // so even a box of zero width still shows its text.
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
}

// Has to be given the same picked flag as chipGround, since the ink for a lit chip is chosen to go
// on clay and the other one to go on the plain ground.
QColor glyphInk(const OverlayCanvas& surface, bool picked) {
    return picked ? CaptureInk::onClay() : CaptureInk::ink(surface.isDark(), 0.92);
}

// Takes widget coordinates and leaves the painter with no pen and the ground's brush, so a caller
// that goes on to draw text or an outline must set its own pen.
void chipGround(const OverlayCanvas& surface, QPainter& painter, const QRectF& local, bool picked) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(picked ? CaptureInk::clay() : CaptureInk::ink(surface.isDark(), 0.1));
    painter.drawRoundedRect(local, 7, 7);
}

// The menu part sits inside the chip at its right end, so taking off its width gives the body.
// With the layout's numbers a chip of 46 and a menu of 16 leave 30, the width of a plain chip.
QRectF withoutMenu(const QRectF& chip, const QRectF& menu) {
    return QRectF(chip.x(), chip.y(), chip.width() - menu.width(), chip.height());
}

// Draws the row of a result. The layout gives Done and the second button a rectangle in every
// state, so whether they are painted is decided here by pillLive and secondExit, not by an empty
// rectangle.
void drawCollapsed(const OverlayCanvas& surface, QPainter& painter, const CaptureBar::Bar& bar) {
    const State& s = surface.state();
    const bool dark = surface.isDark();
    const std::optional<CaptureBar::SecondExit> second = CaptureBar::secondExit(surface);
    // The status ends 10 points short of the leftmost button that is really drawn: the second exit
    // if there is one, otherwise the close button.
    const double end = (second ? bar.second.x() : bar.close.x()) - 10;
    // Starts where the ratio chip would stand in the shot toolbar. The max keeps the width from
    // going negative if the buttons leave no room.
    const QRectF status(bar.button.x(), bar.middle.y(), std::max(0.0, end - bar.button.x()),
                        bar.middle.height());
    drawCentred(painter, bar.middleText, CaptureInk::buttonFont(), CaptureInk::ink(dark, 0.88),
                surface.toWidget(status));
    // When Done is not live its place stays empty and the close button does not move, so nothing
    // jumps under the pointer once Done appears.
    if (CaptureBar::pillLive(surface))
        BarPainter::drawConfirmChip(surface, painter, bar.done, s.doneHover);
    if (second) {
        const QRectF local = surface.toWidget(bar.second);
        chipGround(surface, painter, local, false);
        CaptureInk::drawGlyph(painter,
                              second->isPicture() ? QStringLiteral("photo")
                                                  : QStringLiteral("rectangle.split.1x2"),
                              13, CaptureInk::ink(dark, 0.92), local.center());
    }
    BarPainter::drawClose(surface, painter, bar.close, s.closeHover);
}

// Draws the row used before there is a result. The armed flags light the chip of the tool that is
// waiting for a drag, and edit passes false because it has no lit state.
void drawShot(const OverlayCanvas& surface, QPainter& painter, const CaptureBar::Bar& bar) {
    const State& s = surface.state();
    BarPainter::drawRatioChip(surface, painter, bar.button);
    BarPainter::drawLanguageChip(surface, painter, bar.language, bar.languageMenu);
    BarPainter::drawPresentationChip(surface, painter, bar.presentation, bar.presentationMenu);
    BarPainter::drawChip(surface, painter, bar.long_, QStringLiteral("scroll"), QStringLiteral("L"),
                         s.longArmed);
    BarPainter::drawChip(surface, painter, bar.read, QStringLiteral("character.bubble"),
                         QStringLiteral("W"), s.readArmed);
    BarPainter::drawChip(surface, painter, bar.colour, QStringLiteral("eyedropper"),
                         QStringLiteral("I"), s.colourAiming || s.colourResult.has_value());
    // Without againShown the layout leaves this rectangle empty and puts edit in its place, so
    // painting the chip anyway would put a stray glyph at the converted origin.
    if (s.againShown)
        BarPainter::drawChip(surface, painter, bar.again, QStringLiteral("rectangle.dashed"),
                             QStringLiteral("A"), s.againShowing);
    BarPainter::drawChip(surface, painter, bar.edit, QStringLiteral("pencil.and.scribble"),
                         QStringLiteral("E"), false);
    // While a colour is being aimed at, the confirm chip is left out but its space is kept, so the
    // other chips stay where they are.
    if (!s.colourAiming)
        BarPainter::drawConfirmChip(surface, painter, bar.confirm, false);
}

// Expects an open panel in shot mode, the condition under which the layout fills bar.panel and the
// matching list. The ground goes down first, then the cells or rows.
void drawMenu(const OverlayCanvas& surface, QPainter& painter, const CaptureBar::Bar& bar) {
    const State& s = surface.state();
    const bool dark = surface.isDark();
    const QRectF local = surface.toWidget(bar.panel);
    shadowUnder(painter, local, 10);
    painter.setPen(QPen(CaptureInk::ink(dark, 0.12), 1));
    painter.setBrush(CaptureInk::cardGround(dark));
    painter.drawRoundedRect(local, 10, 10);
    QList<BarPainter::MenuRow> rows;
    // Ratios form a grid of centred cells, where clay alone marks the current one. The other two
    // menus are single columns with a tick, so they are gathered into rows for drawMenuRows.
    if (s.panel == State::Panel::ratio) {
        for (const auto& [aspect, cell] : bar.options) {
            const bool current = aspect == s.aspect;
            const QRectF box = surface.toWidget(cell);
            painter.setPen(Qt::NoPen);
            painter.setBrush(current ? CaptureInk::clay() : CaptureInk::ink(dark, 0.07));
            painter.drawRoundedRect(box, 7, 7);
            drawCentred(painter, aspect.title(), CaptureInk::chipFont(),
                        current ? CaptureInk::onClay() : CaptureInk::ink(dark, 0.9), box);
        }
        return;
    }
    if (s.panel == State::Panel::language) {
        for (const auto& [code, rect] : bar.languageRows) {
            // The layout lists codes the catalogue can name, so the bare code is just a fallback
            // title.
            const auto language = TranslationCatalogue::named(code);
            rows.append({language ? language->name : code, code == s.translationLanguage, rect});
        }
    } else {
        for (const auto& [way, rect] : bar.presentationRows)
            rows.append({way == State::Presentation::inPlace ? Localization::localized("In place") : Localization::localized("Side by side"),
                         way == s.presentation, rect});
    }
    BarPainter::drawMenuRows(surface, painter, rows);
}

} // namespace

// Layout and painting happen in the same call, so the rectangles fit the state that is read here
// to choose what to draw.
void BarPainter::draw(const OverlayCanvas& surface, QPainter& painter) {
    const CaptureBar::Bar bar = CaptureBar::layout(surface);
    const State& s = surface.state();
    const bool dark = surface.isDark();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = surface.toWidget(bar.capsule);
    // The radius of 17 is half of CaptureBar::capsuleHeight, which makes the ends full half
    // circles. A change to that height needs the same change in the shadow, the fill and the
    // outline.
    shadowUnder(painter, capsule, 17);
    painter.setPen(Qt::NoPen);
    painter.setBrush(EditorInk::floating(dark));
    painter.drawRoundedRect(capsule, 17, 17);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(CaptureInk::ink(dark, 0.13), 1));
    painter.drawRoundedRect(capsule, 17, 17);
    drawCentred(painter, bar.lineText, CaptureInk::lineFont(), CaptureInk::ink(dark, 0.86),
                surface.toWidget(bar.line));
    painter.fillRect(surface.toWidget(bar.divider), CaptureInk::ink(dark, 0.16));
    if (CaptureBar::collapsed(surface))
        drawCollapsed(surface, painter, bar);
    else
        drawShot(surface, painter, bar);
    // The same test as in the layout's menu step. If the two drifted apart, an empty panel
    // rectangle would be painted as a menu.
    if (s.panel != State::Panel::none && s.mode == State::Mode::shot)
        drawMenu(surface, painter, bar);
    painter.restore();
}

// The chip is a view rectangle. It goes on to drawHint unconverted because drawHint calls toWidget
// itself, and passing local would convert it twice. An empty key means no hint letter.
void BarPainter::drawChip(const OverlayCanvas& surface, QPainter& painter, const QRectF& chip,
                          const QString& symbol, const QString& key, bool picked) {
    const QRectF local = surface.toWidget(chip);
    chipGround(surface, painter, local, picked);
    CaptureInk::drawGlyph(painter, symbol, 13, glyphInk(surface, picked), local.center());
    if (!key.isEmpty() && ShortcutHints::isEnabled())
        drawHint(surface, painter, key, chip, picked);
}

void BarPainter::drawRatioChip(const OverlayCanvas& surface, QPainter& painter,
                               const QRectF& chip) {
    // Lit for any aspect but free, so the chip shows that the drag is held to a ratio even while
    // the menu is closed.
    const bool picked = !(surface.state().aspect == CropAspect::free);
    const QRectF local = surface.toWidget(chip);
    const QColor ink = glyphInk(surface, picked);
    chipGround(surface, painter, local, picked);
    // The glyph of 13 is centred 14.5 from the left edge, so it covers 8 to 21 and leaves 5 before
    // the title, which starts at 26.
    CaptureInk::drawGlyph(painter, QStringLiteral("aspectratio"), 13, ink,
                          QPointF(local.x() + 8 + 6.5, local.center().y()));
    painter.setFont(CaptureInk::buttonFont());
    painter.setPen(ink);
    painter.drawText(QRectF(local.x() + 26, local.y(), local.width() - 26, local.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, surface.state().aspect.title());
    // The chevron reaches 3.5 to each side of its centre, so it begins 15.5 from the right edge.
    // The layout makes the chip 46 wider than the widest title, which therefore ends at least 20
    // from that edge and stays clear.
    drawChevron(painter, QPointF(local.right() - 12, local.center().y() - 1.5), ink);
    if (ShortcutHints::isEnabled())
        drawHint(surface, painter, QStringLiteral("R"), chip, picked);
}

// This chip has no lit state. The glyph and the hint letter are placed in the body alone, and the
// chevron is centred in the menu part, so the two press areas look separate.
void BarPainter::drawLanguageChip(const OverlayCanvas& surface, QPainter& painter,
                                  const QRectF& chip, const QRectF& menu) {
    const QRectF local = surface.toWidget(chip);
    const QColor ink = CaptureInk::ink(surface.isDark(), 0.92);
    chipGround(surface, painter, local, false);
    const QRectF body = surface.toWidget(withoutMenu(chip, menu));
    CaptureInk::drawGlyph(painter, QStringLiteral("globe.asia.australia"), 13, ink, body.center());
    drawChevron(painter, QPointF(surface.toWidget(menu).center().x(), local.center().y() - 1.5), ink);
    if (ShortcutHints::isEnabled())
        drawHint(surface, painter, QStringLiteral("T"), withoutMenu(chip, menu), false);
}

// Built like the language chip, but lit while a translation drag is armed. The glyph follows the
// chosen presentation, so the chip tells which kind of result the drag will give.
void BarPainter::drawPresentationChip(const OverlayCanvas& surface, QPainter& painter,
                                      const QRectF& chip, const QRectF& menu) {
    const State& s = surface.state();
    const bool picked = s.translateArmed;
    const QRectF local = surface.toWidget(chip);
    const QColor ink = glyphInk(surface, picked);
    chipGround(surface, painter, local, picked);
    const QRectF body = surface.toWidget(withoutMenu(chip, menu));
    CaptureInk::drawGlyph(painter,
                          s.presentation == State::Presentation::card
                              ? QStringLiteral("translate")
                              : QStringLiteral("rectangle.on.rectangle"),
                          13, ink, body.center() - QPointF(1.5, 0));
    drawChevron(painter, QPointF(surface.toWidget(menu).center().x(), local.center().y() - 1.5), ink);
    if (ShortcutHints::isEnabled())
        drawHint(surface, painter, QStringLiteral("M"), withoutMenu(chip, menu), picked);
}

// Shared by the shot toolbar's confirm and the collapsed toolbar's Done. Its ground is clay in
// either state, so hovering is shown by a ring instead of a change of ground.
void BarPainter::drawConfirmChip(const OverlayCanvas& surface, QPainter& painter,
                                 const QRectF& chip, bool hover) {
    const QRectF local = surface.toWidget(chip);
    chipGround(surface, painter, local, true);
    CaptureInk::drawGlyph(painter, QStringLiteral("checkmark"), 13, CaptureInk::onClay(),
                          local.center(), QFont::DemiBold);
    if (hover) {
        // Without clearing the brush, the ring would be filled and would cover the check mark.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.55f), 1.5));
        painter.drawRoundedRect(local, 7, 7);
    }
}

void BarPainter::drawChevron(QPainter& painter, QPointF c, const QColor& ink) {
    // A downward chevron; the widget's y grows downwards.
    QPainterPath path;
    // The point c is in widget coordinates. The shape is 7 wide and 3.5 high, from 2 above c to
    // 1.5 below it.
    path.moveTo(c.x() - 3.5, c.y() - 2);
    path.lineTo(c.x(), c.y() + 1.5);
    path.lineTo(c.x() + 3.5, c.y() - 2);
    // Saved and restored so that the round pen does not leak into what the caller draws next.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

// Expects the panel's ground to be painted already. Rows carry view rectangles and are converted
// one by one.
void BarPainter::drawMenuRows(const OverlayCanvas& surface, QPainter& painter,
                              const QList<MenuRow>& rows) {
    const bool dark = surface.isDark();
    for (const MenuRow& row : rows) {
        const QRectF local = surface.toWidget(row.rect);
        painter.setPen(Qt::NoPen);
        painter.setBrush(row.picked ? CaptureInk::clay() : CaptureInk::ink(dark, 0.07));
        painter.drawRoundedRect(local, 7, 7);
        painter.setFont(CaptureInk::chipFont());
        painter.setPen(row.picked ? CaptureInk::onClay() : CaptureInk::ink(dark, 0.9));
        painter.drawText(local.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, row.title);
        // The tick of 11 covers 21 to 10 from the right edge. The layout makes rows 40 wider than
        // the widest title, so a title starting at 10 ends at least 30 from that edge and does not
        // meet it.
        if (row.picked)
            CaptureInk::drawGlyph(painter, QStringLiteral("checkmark"), 11, CaptureInk::onClay(),
                                  QPointF(local.right() - 10 - 5.5, local.center().y()));
    }
}

// Puts the shortcut letter in the lower right corner of the view rectangle it is given. Chips with
// a menu pass their body, which keeps the letter away from the chevron.
void BarPainter::drawHint(const OverlayCanvas& surface, QPainter& painter, const QString& letter,
                          const QRectF& chip, bool onClay) {
    QColor colour = onClay ? CaptureInk::onClay() : CaptureInk::ink(surface.isDark(), 0.5);
    if (onClay)
        colour.setAlphaF(0.55f);
    const QFontMetricsF metrics(CaptureInk::hintFont());
    const QRectF local = surface.toWidget(chip);
    painter.setFont(CaptureInk::hintFont());
    painter.setPen(colour);
    // drawText with a point places the baseline, so the descent is taken off to keep the font's
    // lowest strokes 2 above the chip's bottom. A letter 6 wide in a chip of 30 starts at 21 and
    // ends 3 short of the edge.
    painter.drawText(QPointF(local.right() - metrics.horizontalAdvance(letter) - 3,
                             local.bottom() - 2 - metrics.descent()),
                     letter);
}

// Does not use chipGround, because its ground and glyph both grow stronger under the pointer,
// which that helper has no state for.
void BarPainter::drawClose(const OverlayCanvas& surface, QPainter& painter, const QRectF& view,
                           bool lit) {
    const bool dark = surface.isDark();
    const QRectF local = surface.toWidget(view);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CaptureInk::ink(dark, lit ? 0.18 : 0.10));
    painter.drawRoundedRect(local, 7, 7);
    CaptureInk::drawGlyph(painter, QStringLiteral("xmark"), 13,
                          CaptureInk::ink(dark, lit ? 0.95 : 0.7), local.center());
}

} // namespace quillane

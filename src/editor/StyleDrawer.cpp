/*
 * Builds the strip of style controls and keeps it in step with what it acts on: the text being
 * edited, else the selected mark, else the current tool. A control's change goes through a style
 * change function to that subject, after which the controls are filled again from the result. Tool
 * styles live in the controller and are saved through the style store, while changes to marks go
 * through the document's edits. The colour dialog is shared between drawers, so a static pointer
 * names the one it currently serves.
 */
#include "editor/StyleDrawer.h"

#include "core/Localization.h"
#include "editor/ColourDot.h"
#include "editor/ColourTagMark.h"
#include "editor/ArrowMark.h"
#include "editor/EditorGroup.h"
#include "editor/EditorSeparator.h"
#include "editor/EditorStyleStore.h"
#include "editor/EditorWindowController.h"
#include "editor/MosaicMark.h"
#include "editor/NumberedMark.h"
#include "editor/ShapeMark.h"
#include "editor/StrokeMark.h"
#include "editor/SystemColour.h"
#include "editor/TextMark.h"
#include "editor/ToolChip.h"
#include "editor/ValueSlider.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace quillane {

namespace {

// Looks the text up in the app's own Localization, not in Qt's translations.
QString tr(const QString& english) {
    return Localization::string(english);
}

// One colour dialog for every editor window; it recolours the window that last opened it.
QPointer<QColorDialog>& sharedPanel() {
    // A QPointer turns null if the dialog is destroyed, and customTapped() then makes a new one.
    static QPointer<QColorDialog> panel;
    return panel;
}
StyleDrawer*& panelOwner() {
    // Not owning; a drawer clears it when it is destroyed, so it does not outlive the drawer it
    // points to.
    static StyleDrawer* owner = nullptr;
    return owner;
}

QLabel* caption(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(84);
    return label;
}

} // namespace

// The widgets are children of `content`, and each connection has its sender as context, so it
// lasts as long as that widget. The lambdas reach back through `this`, so the drawer must still
// exist when a widget signals.
StyleDrawer::StyleDrawer(EditorWindowController& controller, QWidget* content) : controller_(controller) {
    aspectPopup = new QComboBox(content);
    for (const CropAspect aspect : CropAspect::allCases())
        aspectPopup->addItem(aspect.title(), int(aspect.value()));
    aspectPopup->setFixedWidth(88);
    aspectPopup->setFocusPolicy(Qt::NoFocus);
    // activated comes from a user's choice alone, not from the index being set in code.
    QObject::connect(aspectPopup, &QComboBox::activated, aspectPopup, [this] { aspectChanged(); });
    seamFrame_ = new EditorSeparator(content);
    primaryLabel = caption(content);
    primarySlider = new ValueSlider(content);
    secondaryLabel = caption(content);
    secondarySlider = new ValueSlider(content);
    for (ValueSlider* slider : {primarySlider, secondarySlider}) {
        const bool primary = slider == primarySlider;
        QObject::connect(slider, &QSlider::valueChanged, slider, [this, primary] { sliderChanged(primary); });
        // sliderChanged() does not save while the slider is being dragged; the commit does.
        slider->onCommit = [this] { saveStyles(); };
    }
    fillToggle = new ToolChip(QStringLiteral("square.inset.filled"), QString(), content);
    boldButton = new ToolChip(QStringLiteral("bold"), QString(), content);
    italicButton = new ToolChip(QStringLiteral("italic"), QString(), content);
    for (ToolChip* toggle : {fillToggle, boldButton, italicButton})
        toggle->setCheckable(true);
    // clicked is not sent by setChecked(), so refreshControls() can set the toggles without
    // changing a style.
    QObject::connect(fillToggle, &QAbstractButton::clicked, fillToggle, [this] { fillChanged(); });
    QObject::connect(boldButton, &QAbstractButton::clicked, boldButton, [this] { toggleBold(); });
    QObject::connect(italicButton, &QAbstractButton::clicked, italicButton, [this] { toggleItalic(); });
    seamInk_ = new EditorSeparator(content);
    for (SystemColour::Name name : SystemColour::presets()) {
        auto* dot = new ColourDot(SystemColour::colour(name), false, QString(), content);
        // Taken before the append, so it is the dot's place both in presetDots and in
        // SystemColour::presets().
        const int index = int(presetDots.size());
        QObject::connect(dot, &QAbstractButton::clicked, dot, [this, index] { presetTapped(index); });
        presetDots.append(dot);
    }
    customDot = new ColourDot(Qt::transparent, true, QString(), content);
    QObject::connect(customDot, &QAbstractButton::clicked, customDot, [this] { customTapped(); });
    stripHint = new QLabel(content);
    QFont font = stripHint->font();
    font.setPixelSize(11);
    stripHint->setFont(font);

    QList<QWidget*> items{aspectPopup, seamFrame_, primaryLabel, primarySlider, secondaryLabel, secondarySlider,
                          fillToggle, boldButton, italicButton, seamInk_};
    for (ColourDot* dot : presetDots)
        items.append(dot);
    items.append(customDot);
    items.append(stripHint);
    island_ = new EditorGroup(items, 6, EditorGroup::Surface::floating, content);
    // Stays hidden until refreshControls() knows whether there is anything to show.
    island_->hide();
    wordTips();
}

// Kept apart from the constructor because a change of language words the tips again.
void StyleDrawer::wordTips() {
    aspectPopup->setToolTip(tr("Crop proportions"));
    fillToggle->setTip(tr("Fill"));
    boldButton->setTip(tr("Bold"));
    italicButton->setTip(tr("Italic"));
    for (qsizetype i = 0; i < presetDots.size(); ++i)
        presetDots[i]->setTip(tr(SystemColour::englishName(SystemColour::presets()[i])));
    customDot->setTip(tr(QStringLiteral("More Colours")));
}

void StyleDrawer::applyLanguage() {
    wordTips();
    // Words the aspect titles, slider captions and hint again, as these are set there and not in
    // wordTips().
    refreshControls();
}

StyleDrawer::~StyleDrawer() {
    releaseColourPanel();
}

QWidget* StyleDrawer::island() const {
    return island_;
}

// Reads the tool back from the mark's class, with a field deciding where one class serves two
// tools. A mark of another class gives nullopt, and subject() then falls back on the current tool.
std::optional<EditorTool> StyleDrawer::tool(const EditorMark& mark) {
    if (dynamic_cast<const MosaicMark*>(&mark))
        return EditorTool::mosaic;
    if (const auto* stroke = dynamic_cast<const StrokeMark*>(&mark))
        return stroke->isHighlighter ? EditorTool::highlight : EditorTool::pen;
    if (dynamic_cast<const ArrowMark*>(&mark))
        return EditorTool::arrow;
    if (const auto* shape = dynamic_cast<const ShapeMark*>(&mark))
        return shape->shape == ShapeMark::Shape::ellipse ? EditorTool::ellipse : EditorTool::rectangle;
    if (dynamic_cast<const TextMark*>(&mark))
        return EditorTool::text;
    if (dynamic_cast<const NumberedMark*>(&mark))
        return EditorTool::number;
    if (dynamic_cast<const ColourTagMark*>(&mark))
        return EditorTool::eyedropper;
    return std::nullopt;
}

// The order is text being edited, selected mark, current tool. mutateStyle() looks for its target
// in the same order, so the controls show the style that a change would reach; the two must be
// kept alike.
StyleDrawer::Subject StyleDrawer::subject() const {
    EditorCanvasView* canvas = controller_.canvas();
    if (const auto editing = canvas->editingMark())
        return {editing, editing->style, EditorTool::text};
    if (canvas->selected)
        return {canvas->selected, canvas->selected->style,
                tool(*canvas->selected).value_or(controller_.currentTool)};
    return {nullptr, controller_.style(controller_.currentTool), controller_.currentTool};
}

ToolStyle StyleDrawer::stripStyle() const {
    return subject().style;
}

// Fills the whole strip from one subject: which controls show, their values, then the island's
// size and place. It runs after each style change as well as when the language changes.
void StyleDrawer::refreshControls() {
    const Subject s = subject();
    const EditorTool t = s.tool;
    const bool cropFrame = controller_.canvas()->cropRect.has_value();
    const bool showInk = t == EditorTool::rectangle || t == EditorTool::ellipse || t == EditorTool::arrow ||
                         t == EditorTool::pen || t == EditorTool::highlight || t == EditorTool::number ||
                         t == EditorTool::text;
    // The select tool gets the crop controls too while a crop frame exists.
    const bool showCrop = t == EditorTool::crop || (t == EditorTool::select && cropFrame);
    const std::optional<StyleField> primary = StyleFields::primary(t);
    const std::optional<StyleField> secondary = StyleFields::secondary(t);
    // The fallbacks merely give the fields a value while their slider is hidden. Both are set
    // before the sliders are filled, so that a valueChanged raised by the filling would be read as
    // the new field.
    primaryField = primary.value_or(StyleField::width);
    secondaryField = secondary.value_or(StyleField::opacity);
    refreshSlider(primarySlider, primaryLabel, primary, t, s.style);
    refreshSlider(secondarySlider, secondaryLabel, secondary, t, s.style);

    seamInk_->setVisible(showInk);
    refreshDots(showInk, s.style);
    for (int i = 0; i < aspectPopup->count(); ++i)
        aspectPopup->setItemText(i, CropAspect(CropAspect::Case(aspectPopup->itemData(i).toInt())).title());
    aspectPopup->setVisible(showCrop);
    aspectPopup->setEnabled(showCrop);
    seamFrame_->setVisible(showCrop);

    const bool text = t == EditorTool::text;
    const bool shape = t == EditorTool::rectangle || t == EditorTool::ellipse;
    boldButton->setVisible(text);
    italicButton->setVisible(text);
    fillToggle->setVisible(shape);
    boldButton->setChecked(s.style.isBold);
    italicButton->setChecked(s.style.isItalic);
    fillToggle->setChecked(s.style.isFilled);
    // Styles of other tools carry these flags as well, so a toggle is marked as picked only if its
    // tool is the subject's.
    boldButton->setPicked(text && s.style.isBold);
    italicButton->setPicked(text && s.style.isItalic);
    fillToggle->setPicked(shape && s.style.isFilled);

    const bool sliders = primary || secondary;
    stripHint->setVisible(!sliders && showCrop);
    if (t == EditorTool::crop)
        stripHint->setText(tr(QStringLiteral("Drag a frame on the picture, then double-click to crop")));
    else if (t == EditorTool::select && cropFrame)
        stripHint->setText(tr(QStringLiteral("Drag the crop frame's grips, then double-click to apply")));
    island_->setHidden(controller_.drawerFolded || !(showInk || showCrop || sliders));
    // The size must be settled before centring: 300 wide in a content of 800 puts the island at x
    // = 250. Its y is left alone.
    island_->adjustSize();
    if (QWidget* content = island_->parentWidget())
        island_->move((content->width() - island_->width()) / 2, island_->y());
    controller_.refreshButtons();
}

void StyleDrawer::refreshSlider(ValueSlider* slider, QLabel* label, std::optional<StyleField> field, EditorTool t,
                                const ToolStyle& style) {
    slider->setVisible(field.has_value());
    label->setVisible(field.has_value());
    slider->setEnabled(field.has_value());
    // Without a field the slider is hidden and disabled, and keeps its old range and value.
    if (!field)
        return;
    const auto [low, high] = StyleFields::range(*field, t);
    // The range goes first, since a slider clamps its value to the range it has at the time.
    slider->setDoubleRange(low, high);
    const double value = StyleFields::value(style, *field);
    // During a drag the handle belongs to the user; the caption below still follows the style.
    if (!slider->isBeingDragged)
        slider->setDoubleValue(value);
    label->setText(StyleFields::caption(*field, value, StyleFields::captionName(*field, t)));
}

void StyleDrawer::refreshDots(bool showInk, const ToolStyle& style) {
    bool anyPicked = false;
    for (ColourDot* dot : presetDots) {
        dot->setVisible(showInk);
        dot->isPicked = showInk && ColourDot::matches(dot->colour, style.color);
        anyPicked |= dot->isPicked;
        dot->update();
    }
    customDot->setVisible(showInk);
    // A colour that matches no preset belongs to the custom dot, which then borrows it for
    // display. With a matching preset, or with the inks hidden, it borrows nothing.
    customDot->isPicked = showInk && !anyPicked;
    customDot->borrowed = customDot->isPicked ? std::optional(style.color) : std::nullopt;
    customDot->update();
}

// Applies `change` to the subject's style and fills the controls again. `tag` names the edit for
// the document, and `persist` matters only in the last case, where a tool's style is changed and
// may be saved. Changes to a mark do not alter the stored tool styles here.
void StyleDrawer::mutateStyle(const QString& tag, bool persist, const std::function<void(ToolStyle&)>& change) {
    EditorCanvasView* canvas = controller_.canvas();
    if (const auto editing = canvas->editingMark()) {
        // Text that the canvas does not report as committed is restyled in its editor alone, with
        // no document edit opened or reported.
        const bool committed = canvas->editingTextIsCommitted();
        if (committed && controller_.document)
            controller_.document->beginEdit(tag);
        change(editing->style);
        canvas->restyleEditor();
        if (committed)
            controller_.documentChanged();
    } else if (const MarkPtr mark = canvas->selected; mark && controller_.document) {
        // The edit is opened before the mark is touched, and documentChanged() follows once the
        // mark is complete.
        controller_.document->beginEdit(tag);
        change(mark->style);
        // Bounded to the picture's size before the mosaic layer is fetched, because that reads the
        // block size from this style.
        mark->style = mark->style.bounded(controller_.document->source().size());
        refreshMosaicLayer(mark);
        controller_.documentChanged();
    } else {
        // Works on a copy, which then goes to both the controller's table and the canvas so that
        // the two agree.
        ToolStyle style = controller_.style(controller_.currentTool);
        change(style);
        controller_.styles[controller_.currentTool] = style;
        if (persist)
            saveStyles();
        canvas->style = style;
    }
    refreshControls();
}

void StyleDrawer::refreshMosaicLayer(const MarkPtr& mark) {
    auto* mosaic = dynamic_cast<MosaicMark*>(mark.get());
    if (!mosaic || !controller_.document)
        return;
    // A mosaic paints from a ready-made layer, so a new block size shows only once the layer is
    // swapped. If the document returns none, the old layer and size stay together.
    if (const std::optional<QImage> layer = controller_.document->pixelated(mosaic->style.blockSize)) {
        mosaic->layer = *layer;
        mosaic->pixelSize = QSizeF(controller_.document->source().size());
    }
}

void StyleDrawer::saveStyles() {
    EditorStyleStore::save(controller_.styles);
}

// The colour goes to the current tool first, even if a mark is the subject, so the tool keeps it
// for later marks. mutateStyle() then colours the edited or selected mark.
void StyleDrawer::applyInk(const QColor& colour) {
    ToolStyle style = controller_.style(controller_.currentTool);
    style.color = colour;
    controller_.styles[controller_.currentTool] = style;
    saveStyles();
    controller_.canvas()->style.color = colour;
    mutateStyle(QStringLiteral("color"), true, [colour](ToolStyle& s) { s.color = colour; });
}

void StyleDrawer::presetTapped(int index) {
    if (index < 0 || index >= SystemColour::presets().size())
        return;
    applyInk(SystemColour::colour(SystemColour::presets()[index]));
}

void StyleDrawer::customTapped() {
    QPointer<QColorDialog>& panel = sharedPanel();
    if (!panel) {
        panel = new QColorDialog;
        // Closing just hides the dialog, so the next tap finds it again.
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        // There is no OK or Cancel: a colour is applied as soon as it is picked.
        panel->setOption(QColorDialog::NoButtons, true);
        panel->setOption(QColorDialog::ShowAlphaChannel, false);
        QObject::connect(panel, &QColorDialog::currentColorChanged, panel, [](const QColor& colour) {
            // The owner is looked up at each change and not captured, since the dialog outlasts
            // the drawer that made it. With no owner, a picked colour goes nowhere.
            if (StyleDrawer* owner = panelOwner())
                owner->applyInk(colour);
        });
    }
    panelOwner() = nullptr;  // setting the dialog's colour must not recolour anything
    panel->setCurrentColor(stripStyle().color);
    panelOwner() = this;
    panel->show();
    panel->raise();
}

void StyleDrawer::releaseColourPanel() {
    // Another drawer may have taken the dialog over since; its claim must stay.
    if (panelOwner() == this)
        panelOwner() = nullptr;
}

void StyleDrawer::sliderChanged(bool primary) {
    ValueSlider* slider = primary ? primarySlider : secondarySlider;
    const StyleField field = primary ? primaryField : secondaryField;
    const double value = slider->doubleValue();
    // The tag depends on the field, so the two sliders' edits stay apart unless they share one.
    // During a drag nothing is saved; a change without a drag saves at once if it went to a tool's
    // style.
    mutateStyle(StyleFields::undoTag(field), !slider->isBeingDragged,
                [field, value](ToolStyle& style) { StyleFields::setValue(style, field, value); });
}

void StyleDrawer::fillChanged() {
    // The button has already toggled when clicked arrives, so its state is the wanted one.
    const bool filled = fillToggle->isChecked();
    mutateStyle(QStringLiteral("fill"), true, [filled](ToolStyle& style) { style.isFilled = filled; });
}

// Flips bold or italic on the text being edited or selected. Otherwise it flips the text tool's
// own style, whatever tool is current; mutateStyle() would then reach a selected shape or the
// current tool instead.
void StyleDrawer::setTextTrait(bool bold) {
    EditorCanvasView* canvas = controller_.canvas();
    const bool onMark = canvas->editingMark() || dynamic_cast<TextMark*>(canvas->selected.get());
    const auto flip = [bold](ToolStyle& style) { (bold ? style.isBold : style.isItalic) ^= true; };
    if (onMark) {
        mutateStyle(QStringLiteral("trait"), true, flip);
        return;
    }
    ToolStyle style = controller_.style(EditorTool::text);
    flip(style);
    controller_.styles[EditorTool::text] = style;
    saveStyles();
    // The canvas holds the current tool's style, so it takes this one only if that tool is text.
    if (controller_.currentTool == EditorTool::text)
        canvas->style = style;
    refreshControls();
}

void StyleDrawer::toggleBold() {
    setTextTrait(true);
}

void StyleDrawer::toggleItalic() {
    setTextTrait(false);
}

CropAspect StyleDrawer::selectedAspect() const {
    const int index = aspectPopup->currentIndex();
    // The index is -1 when nothing is chosen, which counts as the free aspect. Otherwise it fits
    // allCases(), from which the constructor filled the list in the same order.
    if (index < 0 || index >= CropAspect::allCases().size())
        return CropAspect::free;
    return CropAspect::allCases()[index];
}

void StyleDrawer::aspectChanged() {
    EditorCanvasView* canvas = controller_.canvas();
    // The ratio is stored on the canvas as well as passed to reshapeCrop(), so it remains there
    // after this call.
    canvas->cropRatio = selectedAspect().ratio();
    canvas->reshapeCrop(canvas->cropRatio);
}

} // namespace quillane

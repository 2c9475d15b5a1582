#pragma once

#include "editor/CropAspect.h"
#include "editor/EditorMark.h"
#include "editor/EditorTool.h"
#include "editor/StyleField.h"

#include <QList>
#include <functional>
#include <optional>

class QColorDialog;
class QComboBox;
class QLabel;
class QWidget;

namespace quillane {

class ColourDot;
class EditorGroup;
class EditorSeparator;
class EditorWindowController;
class ToolChip;
class ValueSlider;

// The island under the tools whose content follows what the user works on: colour dots,
// one or two sliders, fill, bold and italic, the crop proportions and a hint line. Its
// subject is the text being typed, else the selected mark, else the current tool; every
// change reaches that subject with its undo step, and the tool's stored style when it is
// the tool.
class StyleDrawer {
public:
    StyleDrawer(EditorWindowController& controller, QWidget* content);
    ~StyleDrawer();

    QWidget* island() const;
    void refreshControls();
    // Words the controls again in the language now chosen.
    void applyLanguage();
    void mutateStyle(const QString& tag, bool persist, const std::function<void(ToolStyle&)>& change);
    void applyInk(const QColor& colour);
    void presetTapped(int index);
    void customTapped();
    void sliderChanged(bool primary);
    void fillChanged();
    void toggleBold();
    void toggleItalic();
    void aspectChanged();
    CropAspect selectedAspect() const;
    ToolStyle stripStyle() const;
    // Stops the shared colour dialog from recolouring this window (it closes).
    void releaseColourPanel();

    static std::optional<EditorTool> tool(const EditorMark& mark);

    ColourDot* customDot = nullptr;
    QList<ColourDot*> presetDots;
    QLabel* primaryLabel = nullptr;
    QLabel* secondaryLabel = nullptr;
    ValueSlider* primarySlider = nullptr;
    ValueSlider* secondarySlider = nullptr;
    QLabel* stripHint = nullptr;
    ToolChip* fillToggle = nullptr;
    ToolChip* boldButton = nullptr;
    ToolChip* italicButton = nullptr;
    QComboBox* aspectPopup = nullptr;
    StyleField primaryField = StyleField::width;
    StyleField secondaryField = StyleField::opacity;

private:
    struct Subject {
        MarkPtr mark;
        ToolStyle style;
        EditorTool tool;
    };
    Subject subject() const;
    void wordTips();
    void refreshSlider(ValueSlider* slider, QLabel* label, std::optional<StyleField> field, EditorTool tool,
                       const ToolStyle& style);
    void refreshDots(bool showInk, const ToolStyle& style);
    void refreshMosaicLayer(const MarkPtr& mark);
    void saveStyles();
    void setTextTrait(bool bold);

    EditorWindowController& controller_;
    EditorGroup* island_ = nullptr;
    EditorSeparator* seamInk_ = nullptr;
    EditorSeparator* seamFrame_ = nullptr;
};

} // namespace quillane

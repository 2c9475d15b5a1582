#pragma once

#include "editor/EditorTool.h"

#include <QString>
#include <optional>
#include <utility>

namespace quillane {

// The style values the drawer's two sliders edit.
enum class StyleField { width, fontSize, blockSize, opacity, tagScale };

class StyleFields {
public:
    static QString rawValue(StyleField field);
    // The undo tag of a slider's run of changes: "style-" and the raw value.
    static QString undoTag(StyleField field);
    // The slider's range for a tool.
    static std::pair<double, double> range(StyleField field, EditorTool tool);
    // The caption's name for a tool, in the app's language ("Size" for the number's width).
    static QString captionName(StyleField field, EditorTool tool);
    // "Width 6", "Opacity 38%", "Size 1.5×": the name (the field's own when none is given),
    // a space and the value, whole numbers rounded half away from zero.
    static QString caption(StyleField field, double value, const std::optional<QString>& name = std::nullopt);
    // Which field each of the drawer's sliders edits for a tool; none hides it.
    static std::optional<StyleField> primary(EditorTool tool);
    static std::optional<StyleField> secondary(EditorTool tool);

    static double value(const ToolStyle& style, StyleField field);
    static void setValue(ToolStyle& style, StyleField field, double value);
};

} // namespace quillane

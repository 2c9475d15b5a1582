/*
 * Keeps the fixed facts about the editor's tools in one constant table, read by using the enum
 * value as the row index. Searches by name or by key walk the tools in table order and compare
 * through the same getters, so both directions agree. Starting styles come from a switch instead
 * and are built anew on each call.
 */
#include "editor/EditorTool.h"

#include "core/Localization.h"
#include "editor/SystemColour.h"

#include <array>

namespace quillane {

namespace {

struct Row {
    const char* raw;
    const char* label;
    const char* key;
    const char* symbol;
};

// Rows must stand in the order of the EditorTool enumerators. EditorTool::crop is 10, so it reads
// the eleventh row; a swapped row would give a tool another one's name, key and symbol.
constexpr std::array<Row, 12> rows{{
    {"select", "Select", "v", "cursorarrow"},
    {"hand", "Move", "g", "hand.raised"},
    {"rectangle", "Rectangle", "r", "rectangle"},
    {"ellipse", "Ellipse", "o", "circle"},
    {"arrow", "Arrow", "a", "arrow.up.right"},
    {"pen", "Pen", "p", "pencil.tip"},
    {"highlight", "Highlighter", "h", "highlighter"},
    {"mosaic", "Mosaic", "m", "circle.grid.3x3.fill"},
    {"number", "Number", "n", "1.circle"},
    {"text", "Text", "t", ""},
    {"crop", "Crop", "c", "crop"},
    {"eyedropper", "Colour Picker", "i", "eyedropper"},
}};

const Row& row(EditorTool tool) {
    return rows[size_t(tool)];
}

} // namespace

const QList<EditorTool>& EditorTools::allCases() {
    static const QList<EditorTool> cases = [] {
        QList<EditorTool> list;
        for (size_t i = 0; i < rows.size(); ++i)
            list.append(EditorTool(i));
        return list;
    }();
    return cases;
}

QString EditorTools::rawValue(EditorTool tool) {
    return QString::fromLatin1(row(tool).raw);
}

std::optional<EditorTool> EditorTools::fromRawValue(const QString& raw) {
    for (EditorTool tool : allCases())
        if (rawValue(tool) == raw)
            return tool;
    return std::nullopt;
}

QString EditorTools::label(EditorTool tool) {
    return Localization::string(QString::fromLatin1(row(tool).label));
}

QString EditorTools::key(EditorTool tool) {
    return QString::fromLatin1(row(tool).key);
}

std::optional<EditorTool> EditorTools::forKey(const QString& characters) {
    // "V" finds the same tool as "v", so Shift and Caps Lock make no difference. Empty or longer
    // text matches no tool, as each key is one letter.
    const QString lowered = characters.toLower();
    for (EditorTool tool : allCases())
        if (key(tool) == lowered)
            return tool;
    return std::nullopt;
}

QString EditorTools::symbol(EditorTool tool) {
    return QString::fromLatin1(row(tool).symbol);
}

ToolStyle EditorTools::defaultStyle(EditorTool tool) {
    ToolStyle style;
    style.color = SystemColour::colour(SystemColour::red);
    style.width = 6;
    // Tools without a case keep red at width 6; mosaic, number, text and eyedropper keep the red
    // and change the width.
    switch (tool) {
    case EditorTool::highlight:
        style.color = SystemColour::colour(SystemColour::yellow);
        style.width = 18;
        style.opacity = 0.38;
        break;
    case EditorTool::mosaic:
        style.width = 26;
        break;
    case EditorTool::number:
        style.width = 48;
        break;
    case EditorTool::text:
        style.width = 4;
        style.fontSize = 40;
        break;
    case EditorTool::eyedropper:
        style.width = 1;
        break;
    default:
        break;
    }
    return style;
}

} // namespace quillane

/*
 * Decides which value of a ToolStyle each of two sliders edits for a given tool, and with what
 * limits and wording. primary and secondary choose the field, range and captionName adapt it to
 * the tool, and value and setValue carry the number from and to the style. The functions keep no
 * state of their own, so they can be called in any order.
 */
#include "editor/StyleField.h"

#include "core/Localization.h"

#include <cmath>

namespace quillane {

QString StyleFields::rawValue(StyleField field) {
    switch (field) {
    case StyleField::width: return QStringLiteral("width");
    case StyleField::fontSize: return QStringLiteral("fontSize");
    case StyleField::blockSize: return QStringLiteral("blockSize");
    case StyleField::opacity: return QStringLiteral("opacity");
    case StyleField::tagScale: return QStringLiteral("tagScale");
    }
    return {};
}

// The tag depends on the field alone: opacity gives "style-opacity" whatever the tool, and
// tagScale has its own tag although it shares a style member with width.
QString StyleFields::undoTag(StyleField field) {
    return QStringLiteral("style-") + rawValue(field);
}

// Limits are in the style's own units, so opacity is a fraction. It starts at 0.1 here while
// ToolStyle allows 0, so a style can hold values outside these limits.
std::pair<double, double> StyleFields::range(StyleField field, EditorTool tool) {
    switch (field) {
    case StyleField::width: return tool == EditorTool::number ? std::pair{16.0, 160.0} : std::pair{1.0, 40.0};
    case StyleField::fontSize: return {8, 100};
    case StyleField::blockSize: return {2, 48};
    case StyleField::opacity: return {0.1, 1};
    case StyleField::tagScale: return {0.5, 2.5};
    }
    return {0, 1};
}

namespace {

QString ownName(StyleField field) {
    switch (field) {
    case StyleField::width: return QStringLiteral("Width");
    case StyleField::fontSize: return QStringLiteral("Font Size");
    case StyleField::blockSize: return QStringLiteral("Block");
    case StyleField::opacity: return QStringLiteral("Opacity");
    case StyleField::tagScale: return QStringLiteral("Size");
    }
    return {};
}

} // namespace

QString StyleFields::captionName(StyleField field, EditorTool tool) {
    if (field == StyleField::width && tool == EditorTool::number)
        return Localization::string(QStringLiteral("Size"));
    return Localization::string(ownName(field));
}

// A given name is shown as it stands, so it must already be translated. Without one the number
// tool's width reads "Width", so captionName's result has to be passed for "Size". An opacity of
// 0.38 is shown as 38%.
QString StyleFields::caption(StyleField field, double value, const std::optional<QString>& name) {
    const QString shown = name ? *name : Localization::string(ownName(field));
    switch (field) {
    case StyleField::opacity:
        return shown + u' ' + QString::number(std::llround(value * 100)) + u'%';
    case StyleField::tagScale:
        return shown + u' ' + QString::asprintf("%.1f", value) + QChar(0x00D7);
    default:
        return shown + u' ' + QString::number(std::llround(value));
    }
}

std::optional<StyleField> StyleFields::primary(EditorTool tool) {
    switch (tool) {
    case EditorTool::rectangle:
    case EditorTool::ellipse:
    case EditorTool::arrow:
    case EditorTool::pen:
    case EditorTool::highlight:
    case EditorTool::mosaic:
    case EditorTool::number: return StyleField::width;
    case EditorTool::text: return StyleField::fontSize;
    case EditorTool::eyedropper: return StyleField::tagScale;
    default: return std::nullopt;
    }
}

// The number and eyedropper tools have a primary field but no secondary one.
std::optional<StyleField> StyleFields::secondary(EditorTool tool) {
    switch (tool) {
    case EditorTool::rectangle:
    case EditorTool::ellipse:
    case EditorTool::arrow:
    case EditorTool::pen:
    case EditorTool::highlight:
    case EditorTool::text: return StyleField::opacity;
    case EditorTool::mosaic: return StyleField::blockSize;
    default: return std::nullopt;
    }
}

double StyleFields::value(const ToolStyle& style, StyleField field) {
    switch (field) {
    case StyleField::width:
    case StyleField::tagScale: return style.width;
    case StyleField::fontSize: return style.fontSize;
    case StyleField::blockSize: return style.blockSize;
    case StyleField::opacity: return style.opacity;
    }
    return 0;
}

// Nothing is clamped here. tagScale is kept in the width member, so writing either replaces the
// other; value has to map the fields the same way.
void StyleFields::setValue(ToolStyle& style, StyleField field, double value) {
    switch (field) {
    case StyleField::width:
    case StyleField::tagScale: style.width = value; break;
    case StyleField::fontSize: style.fontSize = value; break;
    case StyleField::blockSize: style.blockSize = value; break;
    case StyleField::opacity: style.opacity = value; break;
    }
}

} // namespace quillane

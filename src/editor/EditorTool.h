#pragma once

#include "editor/ToolStyle.h"

#include <QList>
#include <QString>
#include <optional>

namespace quillane {

// The twelve tools, in the order their keys are matched and the toolbar lists them.
enum class EditorTool { select, hand, rectangle, ellipse, arrow, pen, highlight, mosaic, number, text, crop, eyedropper };

inline size_t qHash(EditorTool tool, size_t seed = 0) {
    return ::qHash(int(tool), seed);
}

// Names, labels, keys, symbols and starting styles of the tools.
class EditorTools {
public:
    static const QList<EditorTool>& allCases();
    // The case name; stored by it.
    static QString rawValue(EditorTool tool);
    // Exactly a case name, case-sensitive.
    static std::optional<EditorTool> fromRawValue(const QString& raw);
    // The name the user sees, in the app's language.
    static QString label(EditorTool tool);
    // One lower-case letter.
    static QString key(EditorTool tool);
    // The first tool whose key equals the lower-cased characters of a key press.
    static std::optional<EditorTool> forKey(const QString& characters);
    // The symbol of its icon; empty for the text tool, which shows "Aa".
    static QString symbol(EditorTool tool);
    // A fresh starting style.
    static ToolStyle defaultStyle(EditorTool tool);
};

} // namespace quillane

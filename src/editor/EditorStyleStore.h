#pragma once

#include "editor/EditorTool.h"

#include <QHash>

namespace quillane {

// The user's last style per tool, under "editorToolStyles": compact UTF-8 JSON stored as
// data, one record of eleven members per tool. The eyedropper's tag size and the alignment
// are never stored. One bad record (a member missing, of the wrong type or not a finite
// number) drops every stored style.
class EditorStyleStore {
public:
    using Styles = QHash<EditorTool, ToolStyle>;
    static inline const QString key = QStringLiteral("editorToolStyles");

    // Read afresh on every call.
    static Styles load();
    static void save(const Styles& styles);
};

} // namespace quillane

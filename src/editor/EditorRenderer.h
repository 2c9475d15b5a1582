#pragma once

#include <QImage>
#include <optional>

namespace quillane {

class EditorDocument;

// Flattens a document: its picture with every mark drawn on it, cut at the picture's edges.
class EditorRenderer {
public:
    // None for an empty picture. The result is a new picture: nothing of the source's
    // metadata comes with it.
    static std::optional<QImage> flatten(const EditorDocument& document);
};

} // namespace quillane

#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

class EditorWindowController;

// Opens the real editor window on a picture without showing it, runs the drills the
// QUILLANE_EDITOR_PREVIEW_* variables ask for, writes a PNG of the window and prints what it
// found. "editorShortcutHints" and "editorToolStyles" are as they were afterwards.
class EditorPreviewHarness {
public:
    static void run(const QString& picture, const QString& to, QSizeF size);

    // Where the PNG goes when no path is given: a private folder of the user's runtime folder.
    static QString defaultShotPath();
    // Exactly two numbers, comma separated, each a number as a whole ("40,30").
    static std::optional<QPointF> eyePoint(const QString& value);

private:
    static void zoomDrill(EditorWindowController& controller);
    static void cropAdjustDrill(EditorWindowController& controller);
    static void cropDrill(EditorWindowController& controller);
    // False when no picture could be made of the window (the run then ends).
    static bool snapshot(EditorWindowController& controller, const QString& to);
    static void finish(EditorWindowController& controller);
    static void checkEditor(const QString& picture, const QString& second);
};

} // namespace quillane

#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

namespace quillane {

class EditorWindowController;

// The editor preview's checks of the window's layout: where it opens, whether every visible
// view fits sideways, the gaps between the islands, the drawer following the chips, and the
// chips' shortcut letters. Each answers its report lines.
class EditorLayoutDrills {
public:
    static QStringList placement(EditorWindowController& controller);
    static QStringList hints(EditorWindowController& controller);
    static QStringList drawer(EditorWindowController& controller);
    static QStringList fitting(QWidget* content);
    static QStringList bars(EditorWindowController& controller, double width);
};

} // namespace quillane

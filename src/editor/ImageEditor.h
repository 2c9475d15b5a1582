#pragma once

#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QScreen;
class QWidget;

namespace quillane {

class EditorWindowController;

// The way into the image editor: which files it takes, and one window per picture file.
class ImageEditor : public QObject {
    Q_OBJECT
public:
    static ImageEditor& shared();

    // An image type by the file's extension; the file is not read.
    static bool canOpen(const QUrl& url);

    // Shows the picture in its window: a new one placed under the line, or the open one
    // brought forward. An open window is reloaded from the file unless it holds unwritten
    // changes, which are never dropped unasked.
    void open(const QUrl& url);

    // What the app tells of the line panel: its frame on the screen (none without a panel),
    // and the screen under the pointer. Without the second the editor asks Qt.
    std::function<std::optional<QRect>()> lineFrame;
    // Windows made from now on never reach the screen (a harness without a user sets it).
    bool windowsOffScreen = false;
    std::function<QScreen*()> screenUnderPointer;

    // The frame (decorations included) a window being shown takes: 12 pt under the line,
    // centred on the screen, no larger than the room there.
    std::optional<QRect> underTheLineFrame(QSize windowFrame, int minimumHeight) const;
    // What the window manager adds to the window's size (title bar and borders), also before
    // the window is first shown.
    static QSize decorations(QWidget* window);

    EditorWindowController* controller(const QString& path) const;
    QList<EditorWindowController*> controllers() const;
    // The key of a file: its canonical path, so links and "..", steps reach one window.
    static QString key(const QString& path);

private:
    ImageEditor() = default;
    void place(EditorWindowController& controller);

    QHash<QString, std::shared_ptr<EditorWindowController>> controllers_;
};

} // namespace quillane

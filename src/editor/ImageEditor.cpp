/*
 * Keeps one editor window per picture file, in a hash from a file's key to the controller that
 * owns its window. Opening a file looks up its key, makes and stores a controller if there is
 * none, loads the picture if the controller has no document, then shows and focuses the window. A
 * window that is not yet visible is first sized and placed below the line panel, decorations
 * included. Closing a window drops its controller from the hash on a later turn of the event loop.
 */
#include "editor/ImageEditor.h"

#include "editor/EditorWindowController.h"
#include "platform/FrameExtents.h"
#include "platform/FreedMemory.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QScreen>
#include <QTimer>

namespace quillane {

ImageEditor& ImageEditor::shared() {
    // Made on first use and never deleted, so no destructor runs at exit.
    static ImageEditor* editor = new ImageEditor;
    return *editor;
}

bool ImageEditor::canOpen(const QUrl& url) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(url.path(), QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() && type.name().startsWith(QLatin1String("image/"));
}

QString ImageEditor::key(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty for a file that does not exist; the cleaned absolute path still
    // gives such a file a stable key.
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

EditorWindowController* ImageEditor::controller(const QString& path) const {
    const auto it = controllers_.constFind(key(path));
    return it == controllers_.constEnd() ? nullptr : it->get();
}

QList<EditorWindowController*> ImageEditor::controllers() const {
    QList<EditorWindowController*> list;
    for (const auto& controller : controllers_)
        list.append(controller.get());
    return list;
}

void ImageEditor::open(const QUrl& url) {
    const QString path = url.toLocalFile();
    const QString k = key(path);
    std::shared_ptr<EditorWindowController> controller = controllers_.value(k);
    if (!controller) {
        controller = std::make_shared<EditorWindowController>();
        if (windowsOffScreen)
            controller->window()->setAttribute(Qt::WA_DontShowOnScreen);
        controllers_.insert(k, controller);
        // A raw pointer, because the controller holds this callback: capturing the shared pointer
        // would make it keep itself alive.
        EditorWindowController* raw = controller.get();
        controller->onClose = [this, k, raw] {
            // The window is still inside its close handling: let it finish before it goes.
            QTimer::singleShot(0, this, [this, k, raw] {
                // By the time the timer runs the key may be gone or belong to a newer controller,
                // which must stay.
                if (controllers_.value(k).get() != raw)
                    return;
                controllers_.remove(k);
                // The window, its picture and its undo history are gone.
                FreedMemory::giveBack();
            });
        };
    }
    // A window already showing the picture keeps its marks and its undo history, written back
    // or not; only one whose picture could not be read tries again.
    if (!controller->document)
        controller->load(path);
    QWidget* window = controller->window();
    // A visible window stays where the user has put it.
    if (!window->isVisible())
        place(*controller);
    window->show();
    window->raise();
    window->activateWindow();
    controller->canvas()->setFocus(Qt::ActiveWindowFocusReason);
}

QSize ImageEditor::decorations(QWidget* window) {
    // Asking for the id creates the native window, without which windowHandle() would be null
    // before the first show.
    window->winId();
    if (const std::optional<QMargins> extents = FrameExtents::of(window->windowHandle()))
        return {extents->left() + extents->right(), extents->top() + extents->bottom()};
    return window->frameGeometry().size() - window->geometry().size();
}

void ImageEditor::place(EditorWindowController& controller) {
    QWidget* window = controller.window();
    const QSize decorations = ImageEditor::decorations(window);
    const std::optional<QRect> frame = underTheLineFrame(window->size() + decorations, window->minimumHeight() + decorations.height());
    if (!frame) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
        return;
    }
    // The frame counts the decorations while resize() does not, so they come off the size; move()
    // takes the frame's corner as it is.
    window->resize(frame->size() - decorations);
    window->move(frame->topLeft());
}

std::optional<QRect> ImageEditor::underTheLineFrame(QSize windowFrame, int minimumHeight) const {
    QScreen* screen = screenUnderPointer ? screenUnderPointer() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect visible = screen->availableGeometry();
    const std::optional<QRect> line = lineFrame ? lineFrame() : std::nullopt;
    // QRect::bottom() is the last row inside, hence the + 1 for the edge below it.
    const int lineBottom = line ? line->bottom() + 1 : visible.top() + 210;
    const int top = std::max(visible.top(), lineBottom) + 12;
    const int width = std::min(visible.width() - 24, windowFrame.width());
    // On a 1920 by 1080 screen at the origin without a line, top is 222. A frame of 1000 by 900
    // with a minimum of 400 gets min(846, 900) = 846 rows and x = 960 - 500 = 460.
    const int height = std::max(minimumHeight, std::min(visible.bottom() + 1 - top - 12, windowFrame.height()));
    // If the minimum height exceeds the room, the window moves up over the line: a minimum of 900
    // there gives y = 168.
    const int y = std::min(top, visible.bottom() + 1 - 12 - height);
    const int x = visible.center().x() + 1 - width / 2;
    return QRect(x, y, width, height);
}

} // namespace quillane

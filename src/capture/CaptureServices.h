#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quillane {

class CaptureSurface;

// What the screen capture needs of the application and of later subsystems, filled in by the
// app at start-up. An empty hook is a service that is not there.
struct CaptureServices {
    // Hangs a written capture on the line; `from` names the picked window's application.
    std::function<void(const QString& path, const std::optional<QString>& from)> acceptCapture;
    // Opens a picture in the image editor.
    std::function<void(const QString& path)> openInEditor;
    // Hangs a text (read words, a colour value, a translation) with no application and now.
    std::function<void(const QString& text)> hangText;
    // Holds a system-wide key (an X keysym with no modifiers) under a shortcut id while the
    // answer lives; `status` gets 0 or the refusal's number.
    std::function<std::shared_ptr<void>(qint64 keysym, quint32 id, std::function<void()> action,
                                        int* status)>
        holdKey;
    // The program's visible windows a grab has to leave out (all of them when it leaves the
    // whole program out).
    std::function<QList<QWidget*>(bool excludingThisApp)> windowsLeftOutOfCapture;
};

} // namespace quillane

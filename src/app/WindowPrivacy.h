#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace quillane {

// Keeps the line panel, the note editor, the zoom preview and the search window out of
// screen grabs when the user asks for it ("hideFromScreenCapture", off when missing).
// X11 has no way to hide a window from other programs' grabs; this program's own grabs ask
// windowsLeftOutOfCapture() which windows to leave out. A window's sharing type follows the
// setting the moment it changes, for windows open then and made later alike.
class WindowPrivacy {
public:
    enum class SharingType { none, readOnly };

    static inline const QString hideFromScreenCaptureKey = QStringLiteral("hideFromScreenCapture");

    static bool isHidden();
    // Stores the choice and tells the settings pages (SettingsAnswerNotifier) with the key, only
    // when it differs from the stored one.
    static void set(bool hidden);

    // What a window gets when nothing hides it: on X11 every window can be read.
    static SharingType normal() { return SharingType::readOnly; }
    // A window's own type, given when it is made (a self-test's window); none keeps it out
    // of this program's grabs whatever the setting.
    static void setSharingType(QWidget* window, SharingType type);
    // The window's own type when it was given one; else none for the four kept-out windows
    // while isHidden(), else normal(). Every other window (settings, capture overlay,
    // editor, menus) is never kept out.
    static SharingType sharingType(const QWidget* window);

    // The visible top-level windows of this program that a screen grab must leave out: all of
    // them when the grab leaves out this program, else those whose sharing type is none.
    // The four kinds follow the setting the moment it changes, so nothing needs applying.
    static QList<QWidget*> windowsLeftOutOfCapture(bool excludingThisApp);

private:
    static bool isKeptOutKind(const QWidget* window);
};

} // namespace quillane

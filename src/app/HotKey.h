#pragma once

#include <QMetaObject>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace quillane {

// One system-wide shortcut: grabbed when made, given back when destroyed. Its action runs on
// the main thread, on a later turn of the event loop than the key press. Making one never
// fails; what went wrong is kept in installStatus() and registerStatus().
//
// keyCode is an X keysym and modifiers a GlobalKeys::Modifier bit set (see GlobalKeys.h).
class HotKey {
public:
    // The ids of the program's shortcuts.
    static constexpr quint32 clipboardID = 1;
    static constexpr quint32 notesID = 2;
    static constexpr quint32 captureID = 3;
    static constexpr quint32 spacePreviewID = 5;
    static constexpr quint32 captureEscapeID = 90;
    static constexpr quint32 captureReturnID = 92;
    static constexpr quint32 captureEnterID = 93;

    HotKey(qint64 keyCode, qint64 modifiers, quint32 id, std::function<void()> action);
    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    quint32 id() const { return id_; }
    qint64 keyCode() const { return keyCode_; }
    qint64 modifiers() const { return modifiers_; }
    // 0 when presses can reach this key (there is a display to listen on).
    int installStatus() const { return installStatus_; }
    // 0 when the key is grabbed; GlobalKeys::alreadyHeld (-9878) when another client holds
    // the combination; another GlobalKeys::Status otherwise.
    int registerStatus() const { return registerStatus_; }

private:
    void fire() const;

    std::optional<quint64> ref_;
    QMetaObject::Connection handler_;
    quint32 id_;
    std::function<void()> action_;
    qint64 keyCode_;
    qint64 modifiers_;
    int installStatus_ = 0;
    int registerStatus_ = 0;
};

} // namespace quillane

#pragma once

#include <QString>

namespace quillane {

// Why a screen grab gave no picture.
class ScreenGrabError {
public:
    enum class Kind { failed, noPermission, noDisplay, noWindow };

    static ScreenGrabError failed(const QString& text) { return {Kind::failed, text}; }
    static ScreenGrabError noPermission() { return {Kind::noPermission, {}}; }
    static ScreenGrabError noDisplay() { return {Kind::noDisplay, {}}; }
    static ScreenGrabError noWindow() { return {Kind::noWindow, {}}; }

    Kind kind() const { return kind_; }
    // failed: the carried text, shown as it stands; the others: their fixed English text,
    // which the caller localizes.
    QString text() const;

    bool operator==(const ScreenGrabError&) const = default;

private:
    ScreenGrabError(Kind kind, QString text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    QString text_;
};

} // namespace quillane

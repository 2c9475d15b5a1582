#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// Draws one page of the real settings window, never shown, into a PNG: without a line, in
// the dark appearance when asked, and optionally after one shared setting was flipped from
// outside the window (so the picture shows the page's reaction). The three shared settings
// are put back as they were, whatever happened.
class SettingsRenderer {
public:
    struct Request {
        QString to;
        std::optional<QString> page;
        std::optional<QString> flip;
        bool dark = false;
    };
    static constexpr const char* rememberedKeys[] = {"screenshotInboxEnabled", "quietHang", "copyWithFormatting"};

    // The lines to print.
    static QStringList render(const Request& request);

private:
    static std::optional<QString> flip(const QString& which);
};

} // namespace quillane

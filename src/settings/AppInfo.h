#pragma once

#include <QString>

namespace quillane {

// Who the program is, for the About page.
class AppInfo {
public:
    // The project's version; "1.0" when the build carries none.
    static QString version();
};

} // namespace quillane

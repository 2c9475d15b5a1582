#pragma once

namespace quillane {

// Light or dark desktop appearance. Qt 6.4 has no colour-scheme API, so the palette's
// window colour decides.
class Appearance {
public:
    static bool isDark();
};

} // namespace quillane

#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of in-place translation over the picture file `image`: its blocks read, translated
// (by the remote engine with a stored key, else the translator installed here, or
// QUILLANE_INPLACE_ANSWER for every block), painted, and the picture written as a PNG to
// `picture` (0600, atomically); waits at most 30 s (first line "in-place probe:").
class InPlaceProbe {
public:
    static std::optional<QString> run(const QString& image, const QString& picture);
    // Where the picture is read from and written to when no variable says: the user's runtime
    // folder, never a name anyone may plant in /tmp.
    static QString defaultImage();
    static QString defaultPicture();
};

} // namespace quillane

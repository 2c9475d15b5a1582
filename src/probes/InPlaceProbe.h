#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of in-place translation over the picture file `image`, writing the translated
// picture to the PNG `picture`; waits at most 30 s (first line "in-place probe:").
// Answers its report, or none while this build carries no such probe.
class InPlaceProbe {
public:
    static std::optional<QString> run(const QString& image, const QString& picture);
};

} // namespace quillane

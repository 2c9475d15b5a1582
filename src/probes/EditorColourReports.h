#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// The editor preview's five checks of colour sampling, cropping and colour tags, made on small
// pictures and marks of their own: each answers its report line(s).
class EditorColourReports {
public:
    static QStringList all();

    static QString colourSampler();
    static QString cropPixels();
    static QStringList colourNeighbourhood();
    static QString colourScale();
    static QString tagSize();
    // The longest run of opaque pixels across a tag's pill when a picture `width` wide is shown
    // fitted into `target`, the tag at size `multiplier`.
    static std::optional<int> fittedPillWidth(double width, double target, double multiplier);
};

} // namespace quillane

#include "editor/CropAspect.h"

#include "core/Localization.h"

#include <array>

namespace quillane {

namespace {

struct Row {
    const char* raw;
    const char* title;
    double width;  // 0 for no ratio
    double height;
};

constexpr std::array<Row, 9> rows{{
    {"free", "Free", 0, 0},
    {"square", "1:1", 1, 1},
    {"fourThree", "4:3", 4, 3},
    {"threeTwo", "3:2", 3, 2},
    {"sixteenNine", "16:9", 16, 9},
    {"threeFour", "3:4", 3, 4},
    {"fourFive", "4:5", 4, 5},
    {"nineSixteen", "9:16", 9, 16},
    {"wechatCover", "2.35:1", 900, 383},
}};

} // namespace

const QList<CropAspect>& CropAspect::allCases() {
    static const QList<CropAspect> cases = [] {
        QList<CropAspect> list;
        for (int i = 0; i < int(rows.size()); ++i)
            list.append(CropAspect(Case(i)));
        return list;
    }();
    return cases;
}

std::optional<CropAspect> CropAspect::fromRawValue(const QString& raw) {
    for (const CropAspect aspect : allCases())
        if (aspect.rawValue() == raw)
            return aspect;
    return std::nullopt;
}

QString CropAspect::rawValue() const {
    return QString::fromLatin1(rows[value_].raw);
}

QString CropAspect::title() const {
    const QString text = QString::fromLatin1(rows[value_].title);
    return value_ == free ? Localization::string(text) : text;
}

std::optional<double> CropAspect::ratio() const {
    const Row& row = rows[value_];
    if (row.width == 0)
        return std::nullopt;
    return row.width / row.height;
}

CropAspect CropAspect::next() const {
    return CropAspect(Case((value_ + 1) % int(rows.size())));
}

} // namespace quillane

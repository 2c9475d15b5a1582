#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace quillane {

// A proportion a crop or selection frame can be held to. The choice lives in memory only;
// the raw value (the case name) serves equality and nothing stores it.
class CropAspect {
public:
    enum Case { free, square, fourThree, threeTwo, sixteenNine, threeFour, fourFive, nineSixteen, wechatCover };

    constexpr CropAspect(Case value = free) : value_(value) {}

    // Every case in menu order.
    static const QList<CropAspect>& allCases();
    // Exactly a case name, case-sensitive; anything else (a title such as "4:3") is none.
    static std::optional<CropAspect> fromRawValue(const QString& raw);

    Case value() const { return value_; }
    QString rawValue() const;
    // "Free" is shown in the app's language; the numeric titles read the same everywhere.
    QString title() const;
    // Width over height; none for `free`. The 2.35:1 cover is really 900 by 383.
    std::optional<double> ratio() const;
    // The next case in menu order, from the last back to `free`.
    CropAspect next() const;

    friend bool operator==(CropAspect a, CropAspect b) { return a.value_ == b.value_; }

private:
    Case value_;
};

} // namespace quillane

/*
 * Checks the list of crop proportions: its order, stored names, menu titles, ratios and the step
 * from one to the next. Ratios are width over height, and the free choice has none. Titles depend
 * on the shared language setting, so tests that read them set it first.
 */
#include "editor/CropAspect.h"

#include "core/Localization.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(CropAspect, lists_every_proportion_in_menu_order_with_its_title_and_ratio) {
    struct Case {
        CropAspect aspect;
        const char* raw;
        const char* title;
        std::optional<double> ratio;
    };
    // The order here is part of the check, since each row is compared with the entry at the same
    // position.
    const Case cases[] = {
        {CropAspect::free, "free", "Free", std::nullopt},
        {CropAspect::square, "square", "1:1", 1.0},
        {CropAspect::fourThree, "fourThree", "4:3", 4.0 / 3},
        {CropAspect::threeTwo, "threeTwo", "3:2", 1.5},
        {CropAspect::sixteenNine, "sixteenNine", "16:9", 16.0 / 9},
        {CropAspect::threeFour, "threeFour", "3:4", 0.75},
        {CropAspect::fourFive, "fourFive", "4:5", 0.8},
        {CropAspect::nineSixteen, "nineSixteen", "9:16", 9.0 / 16},
        {CropAspect::wechatCover, "wechatCover", "2.35:1", 900.0 / 383},
    };
    Localization::setLanguage(Localization::Language::english);
    // The loop indexes the list by this table's length, so a shorter list has to end the test
    // here.
    ASSERT_EQ(CropAspect::allCases().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_TRUE(CropAspect::allCases()[int(i)] == c.aspect);
        EXPECT_EQ(c.aspect.rawValue(), QString::fromLatin1(c.raw));
        EXPECT_EQ(c.aspect.title(), QString::fromLatin1(c.title));
        EXPECT_EQ(c.aspect.ratio(), c.ratio);
        EXPECT_TRUE(CropAspect::fromRawValue(c.aspect.rawValue()) == c.aspect);
    }
}

TEST(CropAspect, a_frame_900_wide_held_to_the_cover_ratio_is_383_high) {
    // The title rounds the ratio to 2.35, but the value has to stay 900 / 383: dividing 900 by
    // 2.35 would give about 382.98.
    EXPECT_DOUBLE_EQ(900 / *CropAspect(CropAspect::wechatCover).ratio(), 383);
}

TEST(CropAspect, steps_round_from_the_cover_back_to_free) {
    EXPECT_TRUE(CropAspect(CropAspect::wechatCover).next() == CropAspect::free);
    EXPECT_TRUE(CropAspect(CropAspect::free).next() == CropAspect::square);
    EXPECT_TRUE(CropAspect(CropAspect::sixteenNine).next() == CropAspect::threeFour);
}

TEST(CropAspect, only_the_exact_case_name_reads_back) {
    // Reading back is case-sensitive and accepts stored names, not titles, so "4:3" fails although
    // it is a valid title.
    for (const char* raw : {"Square", "FREE", "4:3", "", "wechatcover"})
        EXPECT_FALSE(CropAspect::fromRawValue(QString::fromLatin1(raw)).has_value()) << raw;
}

TEST(CropAspect, free_is_shown_in_chinese_and_the_numeric_titles_are_not_translated) {
    Localization::setLanguage(Localization::Language::zhHans);
    EXPECT_EQ(CropAspect(CropAspect::free).title(), QStringLiteral("自由"));
    EXPECT_EQ(CropAspect(CropAspect::wechatCover).title(), QStringLiteral("2.35:1"));
    // The language is shared by the whole process, so it is put back for tests that compare
    // English titles.
    Localization::setLanguage(Localization::Language::english);
}

} // namespace
} // namespace quillane

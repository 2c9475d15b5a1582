/*
 * Checks the stored names, English labels and paper colours of the note tints against fixed
 * tables, and keeps the choice list and the filter in step with them. The tables are walked by
 * index against allNoteTints and allNoteTintChoices, so their order is pinned as well as their
 * content. The fixture sets the language before each test, since labels are compared with English
 * text.
 */
#include "core/Localization.h"
#include "core/NoteTint.h"
#include "core/NoteTintChoice.h"
#include "core/NoteTintFilter.h"
#include "core/PayloadCard.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The tolerance covers rounding, because QColor stores RGB channels as 16-bit integers: 0.94 can
// come back about 0.00001 off. Alpha 1.0 is stored without loss, so it is compared exactly.
void expectColour(const QColor& colour, double red, double green, double blue, const char* what) {
    EXPECT_NEAR(colour.redF(), red, 1e-4) << what;
    EXPECT_NEAR(colour.greenF(), green, 1e-4) << what;
    EXPECT_NEAR(colour.blueF(), blue, 1e-4) << what;
    EXPECT_EQ(colour.alphaF(), 1.0) << what;
}

class NoteTints : public ::testing::Test {
protected:
    void SetUp() override { Localization::setLanguage(Localization::Language::english); }
};

} // namespace

TEST_F(NoteTints, NamesLabelsAndPapers) {
    const struct {
        NoteTint tint;
        const char* rawValue;
        const char* label;
        double red, green, blue;
    } cases[] = {
        {NoteTint::cream, "cream", "Cream", 0.98, 0.94, 0.84},
        {NoteTint::yellow, "yellow", "Yellow", 0.941, 0.914, 0.815},
        {NoteTint::orange, "orange", "Orange", 0.938, 0.865, 0.794},
        {NoteTint::red, "red", "Red", 0.913, 0.816, 0.797},
        {NoteTint::green, "green", "Green", 0.861, 0.893, 0.843},
        {NoteTint::blue, "blue", "Blue", 0.829, 0.861, 0.899},
        {NoteTint::black, "black", "Grey", 0.773, 0.77, 0.769},
    };
    // Stops here on a mismatch, as the loop uses one index for both lists.
    ASSERT_EQ(std::size(cases), allNoteTints.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(allNoteTints[i], c.tint) << c.rawValue;
        EXPECT_EQ(rawValue(c.tint), QLatin1String(c.rawValue));
        EXPECT_EQ(noteTintFromRawValue(QLatin1String(c.rawValue)), c.tint);
        EXPECT_EQ(label(c.tint), QLatin1String(c.label));
        expectColour(background(c.tint, false), c.red, c.green, c.blue, c.rawValue);
        // A tint keeps its light paper in dark mode, unlike a note without a tint.
        EXPECT_EQ(background(c.tint, true), background(c.tint, false)) << c.rawValue;
    }
    // "grey" is close to the label of black but is not its stored name, and "Cream" and "BLUE"
    // show that case matters.
    for (const char* stranger : {"grey", "", "Cream", "system", "BLUE"})
        EXPECT_EQ(noteTintFromRawValue(QLatin1String(stranger)), std::nullopt) << stranger;
}

TEST_F(NoteTints, UntintedNotesUseThePlainCardPaper) {
    EXPECT_EQ(background(std::nullopt, false), PayloadCard::paper(false));
    EXPECT_EQ(background(std::nullopt, true), PayloadCard::paper(true));
    expectColour(background(std::nullopt, false), 0.985, 0.98, 0.968, "light");
    expectColour(background(std::nullopt, true), 0.175, 0.17, 0.163, "dark");
}

TEST_F(NoteTints, ChoicesAddSystemColourBeforeTheTints) {
    ASSERT_EQ(allNoteTintChoices.size(), 8u);
    EXPECT_EQ(allNoteTintChoices[0], NoteTintChoice::system);
    EXPECT_EQ(rawValue(NoteTintChoice::system), QStringLiteral("system"));
    EXPECT_EQ(label(NoteTintChoice::system), QStringLiteral("System colour"));
    EXPECT_EQ(noteTintChoice(std::nullopt), NoteTintChoice::system);
    for (size_t i = 0; i < allNoteTints.size(); ++i) {
        const NoteTint tint = allNoteTints[i];
        // The system entry holds index 0, so cream moves from 0 to 1 and black from 6 to 7.
        const NoteTintChoice choice = allNoteTintChoices[i + 1];
        EXPECT_EQ(noteTintChoice(tint), choice);
        EXPECT_EQ(rawValue(choice), rawValue(tint));
        EXPECT_EQ(label(choice), label(tint));
        EXPECT_EQ(noteTintChoiceFromRawValue(rawValue(tint)), choice);
    }
    EXPECT_EQ(noteTintChoiceFromRawValue(QStringLiteral("system")), NoteTintChoice::system);
    for (const char* stranger : {"grey", "", "Cream", "System colour"})
        EXPECT_EQ(noteTintChoiceFromRawValue(QLatin1String(stranger)), std::nullopt) << stranger;
}

TEST_F(NoteTints, AvailableChoicesInCanonicalOrder) {
    using T = NoteTint;
    using C = NoteTintChoice;
    // No tint counts as system, duplicates merge and the result follows the canonical order: blue,
    // none, blue, cream gives system, cream, blue. An empty input stays empty, without system.
    const struct {
        QList<std::optional<NoteTint>> tints;
        QList<NoteTintChoice> choices;
    } cases[] = {
        {{}, {}},
        {{T::blue, std::nullopt, T::blue, T::cream}, {C::system, C::cream, C::blue}},
        {{T::black, T::red, T::yellow}, {C::yellow, C::red, C::black}},
        {{std::nullopt, std::nullopt}, {C::system}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteTintFilter::available(c.tints), c.choices);
}

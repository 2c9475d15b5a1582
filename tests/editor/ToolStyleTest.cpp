/*
 * Covers the editor's tools, their starting styles, the captions of style values, and how styles
 * are stored and bounded. Tests that compare labels or captions set the language first, because
 * the wording follows it. The store tests write through Defaults::shared() under a single key,
 * which the fixture clears around each test. Loading and bounding are separate steps: the store
 * returns a huge width just as it was saved, and ToolStyle::bounded limits values against the
 * picture they are used on.
 */
#include "editor/EditorStyleStore.h"
#include "editor/EditorTool.h"
#include "editor/StyleField.h"
#include "editor/SystemColour.h"

#include "core/Localization.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

// Each row holds the raw value, the English label and the key. Position matters too, since row i
// is compared with entry i of allCases().
TEST(EditorTools, twelve_tools_in_order_with_labels_and_keys) {
    Localization::setLanguage(Localization::Language::english);
    const QString expected[][3] = {
        {"select", "Select", "v"},       {"hand", "Move", "g"},        {"rectangle", "Rectangle", "r"},
        {"ellipse", "Ellipse", "o"},     {"arrow", "Arrow", "a"},      {"pen", "Pen", "p"},
        {"highlight", "Highlighter", "h"}, {"mosaic", "Mosaic", "m"}, {"number", "Number", "n"},
        {"text", "Text", "t"},           {"crop", "Crop", "c"},        {"eyedropper", "Colour Picker", "i"},
    };
    // Stops the test on a wrong count, because the loop below indexes the list up to 11.
    ASSERT_EQ(EditorTools::allCases().size(), 12);
    for (int i = 0; i < 12; ++i) {
        const EditorTool tool = EditorTools::allCases()[i];
        EXPECT_EQ(EditorTools::rawValue(tool), expected[i][0]);
        EXPECT_EQ(EditorTools::label(tool), expected[i][1]);
        EXPECT_EQ(EditorTools::key(tool), expected[i][2]);
        // The key is looked up in upper case although key() gives lower case, so both "p" and "P"
        // have to find the pen.
        EXPECT_EQ(EditorTools::forKey(expected[i][2].toUpper()), tool);
        EXPECT_EQ(EditorTools::fromRawValue(expected[i][0]), tool);
    }
    // Raw values, unlike keys, are matched by exact case: "pen" is a tool and "Pen" is none.
    EXPECT_FALSE(EditorTools::fromRawValue("Pen").has_value());
    EXPECT_FALSE(EditorTools::forKey("x").has_value());
    Localization::setLanguage(Localization::Language::zhHans);
    EXPECT_EQ(EditorTools::label(EditorTool::eyedropper), QStringLiteral("取色器"));
    // The language setting outlasts the test, so it is put back.
    Localization::setLanguage(Localization::Language::english);
}

TEST(EditorTools, starting_styles_differ_from_the_base_only_where_listed) {
    const QColor red = SystemColour::colour(SystemColour::red);
    struct Case {
        EditorTool tool;
        QColor colour;
        double width, opacity, fontSize;
    };
    const Case cases[] = {
        {EditorTool::pen, red, 6, 1, 16},
        {EditorTool::highlight, SystemColour::colour(SystemColour::yellow), 18, 0.38, 16},
        {EditorTool::mosaic, red, 26, 1, 16},
        {EditorTool::number, red, 48, 1, 16},
        {EditorTool::text, red, 4, 1, 40},
        {EditorTool::eyedropper, red, 1, 1, 16},
    };
    for (const Case& c : cases) {
        const ToolStyle style = EditorTools::defaultStyle(c.tool);
        SCOPED_TRACE(EditorTools::rawValue(c.tool).toStdString());
        EXPECT_EQ(style.color, c.colour);
        EXPECT_EQ(style.width, c.width);
        EXPECT_EQ(style.opacity, c.opacity);
        EXPECT_EQ(style.fontSize, c.fontSize);
        // From here on the values are the same for each listed tool, so they are not columns of
        // the table.
        EXPECT_EQ(style.blockSize, 16);
        EXPECT_FALSE(style.isFilled || style.isBold || style.isItalic);
        EXPECT_EQ(style.alignment, Qt::AlignLeft);
    }
}

// The value 6.5 is the telling one for rounding: half away from zero gives 7, where rounding half
// to even would give 6. Opacity is shown as a percentage, so 0.375 becomes 37.5 and then 38, while
// the tag scale keeps one decimal.
TEST(StyleFields, captions_round_half_away_and_name_the_number_size) {
    Localization::setLanguage(Localization::Language::english);
    struct Case {
        StyleField field;
        double value;
        // Without a name the caption uses the field's usual word. For the number tool captionName
        // supplies another, so a width of 48 reads "Size 48" and not "Width 48".
        std::optional<QString> name;
        QString caption;
    };
    const Case cases[] = {
        {StyleField::opacity, 0.375, std::nullopt, "Opacity 38%"},
        {StyleField::tagScale, 2, std::nullopt, QStringLiteral("Size 2.0×")},
        {StyleField::tagScale, 1.5, std::nullopt, QStringLiteral("Size 1.5×")},
        {StyleField::width, 6.5, std::nullopt, "Width 7"},
        {StyleField::width, 48, StyleFields::captionName(StyleField::width, EditorTool::number), "Size 48"},
        {StyleField::fontSize, 40, std::nullopt, "Font Size 40"},
        {StyleField::blockSize, 16, std::nullopt, "Block 16"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleFields::caption(c.field, c.value, c.name), c.caption);
    EXPECT_EQ(StyleFields::range(StyleField::width, EditorTool::number), std::pair(16.0, 160.0));
    EXPECT_EQ(StyleFields::undoTag(StyleField::blockSize), "style-blockSize");
    EXPECT_EQ(StyleFields::primary(EditorTool::text), StyleField::fontSize);
    EXPECT_EQ(StyleFields::secondary(EditorTool::mosaic), StyleField::blockSize);
    EXPECT_FALSE(StyleFields::primary(EditorTool::crop).has_value());
}

class StyleStore : public ::testing::Test {
protected:
    void SetUp() override { Defaults::shared().remove(EditorStyleStore::key); }
    void TearDown() override { Defaults::shared().remove(EditorStyleStore::key); }
    static void store(const QByteArray& json) { Defaults::shared().set(EditorStyleStore::key, json); }
    // Builds one stored style as JSON. The width is put in as raw text, so a caller can pass a
    // quoted string or a number too large for a double. The extra text lands just before the
    // closing brace and must bring its own leading comma.
    static QByteArray record(const QString& width = "17", const QString& extra = {}) {
        return QStringLiteral(R"({"width":%1,"fontSize":16,"blockSize":16,"opacity":0.38,"isFilled":false,)"
                              R"("isBold":true,"isItalic":false,"red":1,"green":0.5,"blue":0,"alpha":1%2})")
            .arg(width, extra)
            .toUtf8();
    }
};

TEST_F(StyleStore, styles_saved_read_back_without_the_eyedropper_or_the_alignment) {
    EXPECT_TRUE(EditorStyleStore::load().isEmpty());
    EditorStyleStore::Styles styles;
    ToolStyle pen = EditorTools::defaultStyle(EditorTool::pen);
    pen.width = 17;
    styles[EditorTool::pen] = pen;
    ToolStyle text = EditorTools::defaultStyle(EditorTool::text);
    text.alignment = Qt::AlignHCenter;
    text.isItalic = true;
    styles[EditorTool::text] = text;
    styles[EditorTool::highlight] = EditorTools::defaultStyle(EditorTool::highlight);
    ToolStyle tag = EditorTools::defaultStyle(EditorTool::eyedropper);
    tag.width = 2;
    styles[EditorTool::eyedropper] = tag;
    EditorStyleStore::save(styles);

    // Looks at the stored bytes themselves, because load() ignores an eyedropper record and so
    // could not show that save() left it out.
    EXPECT_FALSE(Defaults::shared().data(EditorStyleStore::key)->contains("eyedropper"));
    const EditorStyleStore::Styles loaded = EditorStyleStore::load();
    // Four styles went in and three come back, the eyedropper being the one left out.
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded[EditorTool::pen].width, 17);
    EXPECT_TRUE(loaded[EditorTool::text].isItalic);
    // The text style was saved centred; the alignment is not kept, so it comes back as left.
    EXPECT_EQ(loaded[EditorTool::text].alignment, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(loaded[EditorTool::highlight].opacity, 0.38);
    // The highlighter's see-through look is held in opacity, 0.38, and the colour itself stays
    // fully opaque.
    EXPECT_EQ(loaded[EditorTool::highlight].color.alphaF(), 1);
    // rgb() compares eight-bit channels, so tiny differences from storing the channels as decimal
    // numbers do not matter.
    EXPECT_EQ(loaded[EditorTool::highlight].color.rgb(), SystemColour::colour(SystemColour::yellow).rgb());
}

// Two kinds of trouble are kept apart. Unknown names and extra members are skipped and the rest
// still loads, whereas one malformed record empties the whole result, even when a good pen record
// stands beside it.
TEST_F(StyleStore, stored_records_good_and_bad) {
    struct Case {
        const char* name;
        QByteArray json;
        int styles;
    };
    const Case cases[] = {
        {"unknown and differently cased names are passed by", "{\"pen\":" + record() + ",\"Pen\":" + record() +
                                                                  ",\"brush\":" + record() + "}", 1},
        {"a stored eyedropper is ignored", "{\"eyedropper\":" + record() + ",\"arrow\":" + record() + "}", 1},
        {"extra members are ignored", "{\"pen\":" + record("17", ",\"shadow\":true") + "}", 1},
        {"a huge width is kept as stored", "{\"pen\":" + record("1e300") + "}", 1},
        {"a record without alpha drops everything",
         "{\"pen\":" + record() + ",\"arrow\":" + record().replace(",\"alpha\":1", "") + "}", 0},
        {"a member of the wrong type", "{\"pen\":" + record("\"17\"") + "}", 0},
        {"a number past a double", "{\"pen\":" + record("1e400") + "}", 0},
        {"not JSON", "{pen", 0},
        {"not an object", "[1,2]", 0},
        {"a record that is not an object", "{\"pen\":3}", 0},
    };
    for (const Case& c : cases) {
        store(c.json);
        EXPECT_EQ(EditorStyleStore::load().size(), c.styles) << c.name;
    }
    // The table only counts styles, so the huge width is read back here to show that loading does
    // not limit it.
    store("{\"pen\":" + record("1e300") + "}");
    EXPECT_EQ(EditorStyleStore::load()[EditorTool::pen].width, 1e300);
    // The key now holds a string and not bytes, which must load as no styles.
    Defaults::shared().set(EditorStyleStore::key, QStringLiteral("not data"));
    EXPECT_TRUE(EditorStyleStore::load().isEmpty());
}

// With a 400 by 300 picture the width stops at 800, twice the longer side, and a block at 400, the
// longer side itself. The font size of -5 rises to 0 and the opacity of 7 falls to 1.
TEST(ToolStyleBounds, stored_extremes_are_bounded_where_used) {
    const QSize picture(400, 300);
    ToolStyle style;
    style.width = 1e300;
    style.fontSize = -5;
    // Comparisons with NaN are false, so an ordinary clamp would pass it through; it has to end at
    // the lower bound, 2.
    style.blockSize = qQNaN();
    style.opacity = 7;
    const ToolStyle held = style.bounded(picture);
    EXPECT_EQ(held.width, 800);
    EXPECT_EQ(held.fontSize, 0);
    EXPECT_EQ(held.blockSize, 2);
    EXPECT_EQ(held.opacity, 1);
    EXPECT_EQ(ToolStyle::boundedBlock(1e9, picture), 400);
}

} // namespace
} // namespace quillane

/*
 * Checks how formatted text is read from and written to clipboard data. RichText::from() takes RTF
 * and HTML separately, drops a form that exceeds 2,097,152 bytes, and gives no value when neither
 * is left; write() puts back only the forms that are present. Two tables try the limit for each
 * form, alone and beside the other, and the remaining tests cover UTF-16 input and the way back
 * into the clipboard data.
 */
#include "core/RichText.h"

#include <QMimeData>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

struct RtfCase {
    const char* name;
    // Absent means the item offers no RTF at all.
    std::optional<qsizetype> rtfBytes;
    std::optional<QString> html;
    bool expectRtf;
    // Separate from expectRtf, because HTML alone is enough for a result.
    bool expectResult;
};

void PrintTo(const RtfCase& c, std::ostream* out) {
    *out << c.name;
}

class RichTextFromItem : public testing::TestWithParam<RtfCase> {};

TEST_P(RichTextFromItem, KeepsRtfUpToTheLimit) {
    const RtfCase& c = GetParam();
    QMimeData item;
    // Plain text is present in every row, so the "neither" row shows that it does not count as
    // rich text.
    item.setText(QStringLiteral("plain"));
    if (c.rtfBytes)
        item.setData(QStringLiteral("text/rtf"), QByteArray(*c.rtfBytes, 'r'));
    if (c.html)
        item.setData(QStringLiteral("text/html"), c.html->toUtf8());

    const std::optional<RichText> rich = RichText::from(item);
    // Has to stop the test on a mismatch, because the checks below dereference the result.
    ASSERT_EQ(rich.has_value(), c.expectResult);
    if (!rich)
        return;
    EXPECT_EQ(rich->rtf.has_value(), c.expectRtf);
    if (c.expectRtf) {
        EXPECT_EQ(rich->rtf->size(), *c.rtfBytes);
    }
    EXPECT_EQ(rich->html, c.html);
}

// The limit is 2 × 1024 × 1024 bytes and is itself still allowed. One byte more drops the RTF but
// leaves the HTML beside it untouched.
INSTANTIATE_TEST_SUITE_P(Table, RichTextFromItem, testing::Values(
    RtfCase{"rtf at the limit", 2'097'152, std::nullopt, true, true},
    RtfCase{"rtf over the limit, no html", 2'097'153, std::nullopt, false, false},
    RtfCase{"rtf over the limit, html kept", 2'097'153, QStringLiteral("<b>ü</b>"), false, true},
    RtfCase{"both", 10, QStringLiteral("<i>x</i>"), true, true},
    RtfCase{"html only", std::nullopt, QStringLiteral("<p>日本</p>"), false, true},
    RtfCase{"neither", std::nullopt, std::nullopt, false, false}));

struct HtmlCase {
    const char* name;
    // At least 9, the size of the fixed opening in UTF-8: three bytes of tag and three letters of
    // two bytes. The padding is the difference and must not be negative.
    qsizetype htmlBytes;
    bool withRtf;
    bool expectHtml;
};

void PrintTo(const HtmlCase& c, std::ostream* out) {
    *out << c.name;
}

class RichTextHtmlLimit : public testing::TestWithParam<HtmlCase> {};

// The limit counts the bytes as sent: the markup opens with two-byte characters, so it holds
// fewer characters than bytes.
TEST_P(RichTextHtmlLimit, KeepsHtmlUpToTheLimitInBytes) {
    const HtmlCase& c = GetParam();
    QByteArray html = QStringLiteral("<p>üüü").toUtf8();
    // One byte over the limit, the markup has 2,097,153 bytes but only 2,097,150 characters, so a
    // limit that counted characters would wrongly let it pass.
    html.append(QByteArray(c.htmlBytes - html.size(), 'h'));
    ASSERT_EQ(html.size(), c.htmlBytes);
    const QByteArray rtf("{\\rtf1 x}");
    QMimeData item;
    item.setData(QStringLiteral("text/html"), html);
    if (c.withRtf)
        item.setData(QStringLiteral("text/rtf"), rtf);

    const std::optional<RichText> rich = RichText::from(item);
    ASSERT_EQ(rich.has_value(), c.expectHtml || c.withRtf);
    if (!rich)
        return;
    // The RTF has to survive whatever happens to the HTML, and must not appear when none was
    // offered.
    EXPECT_EQ(rich->rtf, c.withRtf ? std::optional(rtf) : std::nullopt);
    ASSERT_EQ(rich->html.has_value(), c.expectHtml);
    if (c.expectHtml) {
        // Comparing the whole content also rules out markup that was cut to fit the limit.
        EXPECT_EQ(rich->html->toUtf8(), html);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RichTextHtmlLimit, testing::Values(
    HtmlCase{"html at the limit", 2'097'152, false, true},
    HtmlCase{"html over the limit", 2'097'153, false, false},
    HtmlCase{"html at the limit beside rtf", 2'097'152, true, true},
    HtmlCase{"html over the limit beside rtf", 2'097'153, true, false}));

TEST(RichTextFromItemEncoding, HtmlInUtf16WithByteOrderMark) {
    QMimeData item;
    const QString html = QStringLiteral("<p>Grüße 日本</p>");
    // This mark announces little-endian order, while utf16() below gives units in the machine's
    // own order; the two agree on a little-endian machine.
    QByteArray utf16("\xff\xfe", 2);
    utf16.append(reinterpret_cast<const char*>(html.utf16()), html.size() * 2);
    item.setData(QStringLiteral("text/html"), utf16);
    EXPECT_EQ(RichText::from(item)->html, html);
}

TEST(RichTextToItem, WritesPresentFormsOnly) {
    QMimeData both;
    RichText{QByteArray("{\\rtf1 x}"), QStringLiteral("<b>é</b>")}.write(both);
    EXPECT_EQ(both.data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(both.data(QStringLiteral("text/html")), QStringLiteral("<b>é</b>").toUtf8());

    QMimeData htmlOnly;
    RichText{std::nullopt, QStringLiteral("<i>x</i>")}.write(htmlOnly);
    EXPECT_FALSE(htmlOnly.hasFormat(QStringLiteral("text/rtf")));
    // Reading back what was written gives an equal value, with the missing RTF still absent rather
    // than empty.
    EXPECT_EQ(RichText::from(htmlOnly), (RichText{std::nullopt, QStringLiteral("<i>x</i>")}));

    QMimeData none;
    // With both forms absent not even an empty format may be added, since a format that is merely
    // listed would look like content to a reader.
    RichText{}.write(none);
    EXPECT_TRUE(none.formats().isEmpty());
}

} // namespace

/*
 * Checks how a note is written to JSON and read back. Writing leaves out fields that are not set.
 * Reading is lenient with the optional fields, dropping a malformed one and keeping the rest, but
 * strict with the text and the item list, where a wrong shape throws DecodeError. A note may also
 * come as a list of items, which is turned into lines of text with list marks. The tables of JSON
 * strings go through parse, which also takes values that are no object.
 */
#include "core/DecodeError.h"
#include "core/Note.h"
#include "platform/AppleDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

// GCC 12 reports fields left out of a designated initializer even though they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace quillane;

namespace {

// QJsonDocument accepts only an object or an array at the top, so the value is wrapped in brackets
// and taken out again: 5 is parsed as [5]. The check is not fatal because a fatal one needs a void
// function; after a parse error the result is an undefined value.
QJsonValue parse(const char* json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + json + "]", &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.array().at(0);
}

// QJsonObject keeps its keys sorted, so the bytes can be compared with a fixed string.
QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A quarter of a second has an exact binary form, so losing the fraction on the way would show.
const QDateTime remindTime = AppleDate::fromSeconds(800000000.25);
const QDateTime ackedTime = AppleDate::fromSeconds(800000060);

// The bars are out of numeric order and include both 0 and 100, so sorting or dropping a value
// would show in the comparison.
Note fullNote() {
    return Note{.text = QStringLiteral("Call **Ann**\n- [ ] agenda"),
                .tint = NoteTint::black,
                .remindAt = remindTime,
                .remindRule = Note::RepeatRule::weekly,
                .remindFired = true,
                .remindAcked = ackedTime,
                .recording = Note::Recording{QStringLiteral("0D6C3C8E-58A4-4C4B-9F0E-2B1E7A6A1C11.m4a"), 7,
                                             {0, 10, 100, 55}}};
}

} // namespace

TEST(NoteJson, WritesOnlyTheFieldsThatAreSet) {
    // The text is written even when it is empty.
    EXPECT_EQ(compact(Note{}.toJson()), QByteArray(R"({"text":""})"));
    // A remindFired of false counts as not set and leaves no key.
    EXPECT_EQ(compact(Note{.text = QStringLiteral("a"), .remindFired = false}.toJson()),
              QByteArray(R"({"text":"a"})"));

    const QJsonObject full = fullNote().toJson();
    EXPECT_EQ(full.value("tint").toString(), QStringLiteral("black"));
    EXPECT_DOUBLE_EQ(full.value("remindAt").toDouble(), 800000000.25);
    EXPECT_EQ(full.value("remindRule").toString(), QStringLiteral("weekly"));
    // Compared as a JSON value, so a 1 or a "true" in its place would fail.
    EXPECT_EQ(full.value("remindFired"), QJsonValue(true));
    EXPECT_DOUBLE_EQ(full.value("remindAcked").toDouble(), 800000060);
    EXPECT_EQ(compact(full.value("recording").toObject()),
              QByteArray(R"({"bars":[0,10,100,55],"name":"0D6C3C8E-58A4-4C4B-9F0E-2B1E7A6A1C11.m4a","seconds":7})"));
}

TEST(NoteJson, ReadsBackWhatItWrites) {
    // The last note has a repeat rule without a reminder time; the rule must survive on its own.
    const Note notes[] = {Note{}, fullNote(), Note{.text = QStringLiteral("x"), .remindRule = Note::RepeatRule::monthly}};
    for (const Note& note : notes) {
        // Goes through real bytes rather than handing the object over, so the formatting of
        // numbers is part of the check.
        const QByteArray bytes = compact(note.toJson());
        EXPECT_EQ(Note::fromJson(QJsonDocument::fromJson(bytes).object()), note) << bytes.constData();
    }
}

// A recording is kept whole or not at all: a missing bar list, 2.5 seconds, a bar given as a
// string or a numeric name drops all of it. A remindAt of 0 is a real time, the start of 2001, and
// must not be taken for unset. Numbered items count from 1 within their run, so a, b, a bullet c
// and then d become 1, 2, "- c" and 1. When text and items are both present, the text wins.
TEST(NoteJson, ReadsOlderFormsAndDropsMalformedOptionalFields) {
    const struct {
        const char* json;
        Note expected;
    } cases[] = {
        {R"({})", Note{}},
        {R"({"text":"hi"})", Note{.text = QStringLiteral("hi")}},
        {R"({"text":null,"tint":"green"})", Note{.tint = NoteTint::green}},
        {R"({"text":"x","tint":5})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","tint":"grey"})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","remindAt":"soon","remindAcked":true})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","remindRule":"yearly"})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","remindFired":"yes"})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","remindFired":false})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","recording":{"name":"a.m4a","seconds":3}})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","recording":{"name":"a.m4a","seconds":2.5,"bars":[]}})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","recording":{"name":"a.m4a","seconds":2,"bars":[1,"2"]}})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","recording":{"name":7,"seconds":2,"bars":[]}})", Note{.text = QStringLiteral("x")}},
        {R"({"text":"x","recording":{"name":"a.m4a","seconds":2,"bars":[3]}})",
         Note{.text = QStringLiteral("x"), .recording = Note::Recording{QStringLiteral("a.m4a"), 2, {3}}}},
        {R"({"text":"x","unknown":[1,2],"remindAt":0})",
         Note{.text = QStringLiteral("x"), .remindAt = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)}},
        {R"({"items":[{"text":"a","kind":{"todo":{"done":false}}},{"text":"b","kind":{"numbered":{}}}]})",
         Note{.text = QStringLiteral("- [ ] a\n1. b")}},
        {R"({"items":[{"text":"t","kind":{"text":{}}},{"text":"a","kind":{"numbered":{}}},
                      {"text":"b","kind":{"numbered":{"x":1}}},{"text":"c","kind":{"bullet":{}}},
                      {"text":"d","kind":{"numbered":{}}},{"text":"e","kind":{"todo":{"done":true}}}],
            "tint":"cream"})",
         Note{.text = QStringLiteral("t\n1. a\n2. b\n- c\n1. d\n- [x] e"), .tint = NoteTint::cream}},
        {R"({"items":[{"text":"a","kind":{"bullet":{},"other":{}}}]})", Note{.text = QStringLiteral("- a")}},
        {R"({"items":[]})", Note{}},
        {R"({"items":null})", Note{}},
        {R"({"text":"new","items":[{"text":"old","kind":{"text":{}}}]})", Note{.text = QStringLiteral("new")}},
    };
    for (const auto& c : cases) {
        Note read;
        // Fatal, so that a throwing case does not go on to compare a note that was never read.
        ASSERT_NO_THROW(read = Note::fromJson(parse(c.json))) << c.json;
        EXPECT_EQ(read, c.expected) << c.json << "\n read as " << compact(read.toJson()).constData();
    }
}

TEST(NoteJson, RejectsTheShapesThatCannotBeANote) {
    const char* cases[] = {
        R"([])",
        R"("text")",
        R"(5)",
        R"(null)",
        R"({"text":5})",
        R"({"text":true})",
        R"({"text":["a"]})",
        R"({"items":5})",
        R"({"items":{"text":"a"}})",
        R"({"items":[5]})",
        R"({"items":[{"text":"a"}]})",
        R"({"items":[{"kind":{"text":{}}}]})",
        R"({"items":[{"text":1,"kind":{"text":{}}}]})",
        R"({"items":[{"text":"a","kind":{"todo":{}}}]})",
        R"({"items":[{"text":"a","kind":{"todo":{"done":"yes"}}}]})",
        R"({"items":[{"text":"a","kind":{"text":{},"bullet":{}}}]})",
        R"({"items":[{"text":"a","kind":{}}]})",
        R"({"items":[{"text":"a","kind":{"other":{}}}]})",
        R"({"items":[{"text":"a","kind":"bullet"}]})",
        R"({"items":[{"text":"a","kind":{"bullet":true}}]})",
        R"({"text":"x","items":[{"text":"a","kind":{"todo":{}}}]})",
    };
    for (const char* json : cases) {
        // A try block instead of EXPECT_THROW, because the message of the error is checked as
        // well.
        try {
            Note::fromJson(parse(json));
            // Reached only when fromJson returned. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << json;
        } catch (const DecodeError& error) {
            EXPECT_STRNE(error.what(), "") << json;
        }
    }
}

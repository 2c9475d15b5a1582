/*
 * Checks the record of the last capture, kept as JSON under one key of the shared Defaults. The
 * tests pin the exact text, the round trip through store and stored, the values that must read as
 * no capture, and the rectangles too small to replace an earlier record.
 */
#include "capture/LastCapture.h"

#include "platform/Defaults.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

// Defaults::shared is one store for the whole process, so the key is removed before and after each
// test; a value left behind would be read by the next one.
class LastCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { Defaults::shared().remove(LastCapture::key); }
    void TearDown() override { Defaults::shared().remove(LastCapture::key); }
};

TEST_F(LastCaptureTest, the_stored_form_reads_back) {
    const LastCapture window{LastCapture::Kind::window, QRectF(0, 25, 1440, 875), 4711};
    EXPECT_EQ(window.encoded(),
              R"({"kind":"window","rect":[[0,25],[1440,875]],"windowID":4711})");
    LastCapture::store(window);
    EXPECT_EQ(LastCapture::stored(), window);
    // Without a window number the windowID key is left out of the text altogether, and decoding
    // gives nullopt back.
    const LastCapture area{LastCapture::Kind::long_, QRectF(120, 300, 800, 600), std::nullopt};
    EXPECT_EQ(area.encoded(), R"({"kind":"long","rect":[[120,300],[800,600]]})");
    EXPECT_EQ(LastCapture::decoded(area.encoded()), area);
}

TEST_F(LastCaptureTest, unreadable_values_are_no_last_capture) {
    // Besides bad kinds and malformed rectangles, the list holds numbers out of range: 4294967296
    // is one more than 32 bits can hold, and a width of 1000001 is refused.
    const char* values[] = {
        R"({"kind":"shelf","rect":[[0,0],[10,10]]})",
        R"({"rect":[[0,0],[10,10]]})",
        R"({"kind":"area"})",
        R"({"kind":"area","rect":[0,0,10,10]})",
        R"({"kind":"area","rect":[[0,0],[10]]})",
        R"({"kind":"area","rect":[[0,"0"],[10,10]]})",
        R"({"kind":"window","rect":[[0,0],[10,10]],"windowID":-1})",
        R"({"kind":"window","rect":[[0,0],[10,10]],"windowID":4294967296})",
        R"({"kind":"window","rect":[[0,0],[10,10]],"windowID":1.5})",
        R"({"kind":"area","rect":[[1e300,0],[10,10]]})",
        R"({"kind":"area","rect":[[0,0],[1000001,10]]})",
        "not json",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(LastCapture::decoded(QByteArray(value)), std::nullopt);
        Defaults::shared().set(LastCapture::key, QByteArray(value));
        EXPECT_EQ(LastCapture::stored(), std::nullopt);
    }
    Defaults::shared().set(LastCapture::key, QStringLiteral("{\"kind\":\"area\"}"));
    EXPECT_EQ(LastCapture::stored(), std::nullopt);
}

TEST_F(LastCaptureTest, a_rectangle_under_one_point_leaves_the_earlier_one) {
    LastCapture::remember(LastCapture::Kind::area, QRectF(1, 2, 30, 40));
    // Width 0.5 here and height 0.99 below are each under one point, so neither call replaces the
    // 30×40 record.
    LastCapture::remember(LastCapture::Kind::area, QRectF(5, 5, 0.5, 40));
    LastCapture::remember(LastCapture::Kind::window, QRectF(5, 5, 40, 0.99), 7);
    EXPECT_EQ(LastCapture::stored()->rect, QRectF(1, 2, 30, 40));
    // Window number 9 is dropped because the kind is words.
    LastCapture::remember(LastCapture::Kind::words, QRectF(5, 5, 10, 10), 9);
    EXPECT_EQ(LastCapture::stored()->windowID, std::nullopt);
}

TEST_F(LastCaptureTest, the_log_describes_whole_numbers_cut_toward_zero) {
    // The negative coordinate tells cutting from flooring: -300.7 gives -300, where flooring would
    // give -301.
    EXPECT_EQ((LastCapture{LastCapture::Kind::area, QRectF(120.9, -300.7, 800.5, 600), {}})
                  .description(),
              QStringLiteral("area 800×600 at 120,-300"));
}

} // namespace
} // namespace quillane

/*
 * Checks how text from environment variables and request files becomes numbers, a microphone
 * request, a colour point and capture preview options. Most tests are tables of input and expected
 * result, where an empty optional means the text was refused. The tests that go through the
 * environment set variables for the whole process and unset them again themselves.
 */
#include "app/CapturePreviewVariables.h"
#include "app/HarnessVariables.h"
#include "app/MicrophoneRequest.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(HarnessVariableNumbers, OnlyBareDecimalTextCounts) {
    struct Case {
        const char* text;
        std::optional<double> number;
        std::optional<qint64> integer;
    };
    // The two parsers differ on purpose in some rows: 1e3 is the number 1000 but no integer, and
    // twenty nines fit a double, rounded to 1e20, but not a qint64, which ends near 9.2e18. 1e999
    // is too large even for a double and gives neither. Blanks, units, a decimal comma,
    // hexadecimal and the words inf and nan are refused outright.
    const Case cases[] = {
        {"980", 980, 980},    {"-12", -12, -12}, {"+7", 7, 7},
        {"0.5", 0.5, {}},     {".5", 0.5, {}},   {"1e3", 1000, {}},
        {"2.5E-1", 0.25, {}}, {"", {}, {}},      {" 640", {}, {}},
        {"640 ", {}, {}},     {"640px", {}, {}}, {"1,5", {}, {}},
        {"0x10", {}, {}},     {"inf", {}, {}},   {"nan", {}, {}},
        {"1e999", {}, {}},    {"-", {}, {}},     {"99999999999999999999", 1e20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HarnessVariables::parseNumber(QString::fromLatin1(c.text)), c.number);
        EXPECT_EQ(HarnessVariables::parseInteger(QString::fromLatin1(c.text)), c.integer);
    }
}

TEST(HarnessVariableNumbers, AnUnparsableValueIsAbsentButTheVariableIsPresent) {
    qputenv("QUILLANE_TEST_NUMBER", "wide");
    EXPECT_TRUE(HarnessVariables::isPresent("QUILLANE_TEST_NUMBER"));
    EXPECT_EQ(HarnessVariables::number("QUILLANE_TEST_NUMBER"), std::nullopt);
    qputenv("QUILLANE_TEST_NUMBER", "");
    EXPECT_TRUE(HarnessVariables::isPresent("QUILLANE_TEST_NUMBER"));
    // Present but empty gives an optional that holds an empty string; only after the unset below
    // is the optional itself empty. Qt treats a null and an empty QString as equal, so this
    // compares content alone.
    EXPECT_EQ(HarnessVariables::text("QUILLANE_TEST_NUMBER"), QString());
    qunsetenv("QUILLANE_TEST_NUMBER");
    EXPECT_FALSE(HarnessVariables::isPresent("QUILLANE_TEST_NUMBER"));
    EXPECT_EQ(HarnessVariables::text("QUILLANE_TEST_NUMBER"), std::nullopt);
}

TEST(MicrophoneRequestLines, FirstLineIsTheReportAndALaterAskAsks) {
    struct Case {
        const char* name;
        const char* text;
        const char* reportPath;
        bool ask;
    };
    // Empty lines are dropped before the first line is chosen, but a line of blanks is not empty:
    // in "   \nask" it is the first line, trims to nothing and gives the default path, while ask
    // still counts. With ask as the sole line it is taken as the path and nothing is asked.
    const Case cases[] = {
        {"empty file", "", "/tmp/mic-probe.txt", false},
        {"only line feeds", "\n\n", "/tmp/mic-probe.txt", false},
        {"path", "/home/me/mic.txt\n", "/home/me/mic.txt", false},
        {"path then ask", "/home/me/mic.txt\nask\n", "/home/me/mic.txt", true},
        {"ask alone is the path", "ask", "ask", false},
        {"blank first line", "   \nask", "/tmp/mic-probe.txt", true},
        {"lines trimmed", "  out.txt \r\n\t ask \r\n", "out.txt", true},
        {"empty lines skipped", "\n\nout.txt\n\nask", "out.txt", true},
        {"ask must be the whole line", "out.txt\nask me\nasking", "out.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MicrophoneRequest request = MicrophoneRequest::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(request.reportPath, QString::fromUtf8(c.reportPath));
        EXPECT_EQ(request.ask, c.ask);
    }
}

TEST(CapturePreviewOptions, ColourPointNeedsExactlyTwoBareNumbers) {
    struct Case {
        const char* text;
        std::optional<QPointF> point;
    };
    // Parts between commas that are empty or no number are dropped, and two numbers must remain:
    // "100,abc,200" gives (100, 200), while "1,2,3" leaves three and gives none. "100, 200" fails
    // because the blank makes its second part no bare number.
    const Case cases[] = {
        {"100,200", QPointF(100, 200)},
        {"100, 200", {}},
        {",100,,200,", QPointF(100, 200)},
        {"100,abc,200", QPointF(100, 200)},
        {"1.5,-2", QPointF(1.5, -2)},
        {"100", {}},
        {"1,2,3", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CapturePreviewVariables::parsePoint(QString::fromLatin1(c.text)), c.point);
    }
}

TEST(CapturePreviewOptions, VariablesMapOntoTheOptions) {
    const char* const used[] = {"QUILLANE_CAPTURE_PREVIEW", "QUILLANE_CAPTURE_READ",
                                "QUILLANE_CAPTURE_PANEL",   "QUILLANE_CAPTURE_LONG",
                                "QUILLANE_CAPTURE_NOTE",    "QUILLANE_CAPTURE_REVEAL",
                                "QUILLANE_CAPTURE_PALE",    "QUILLANE_CAPTURE_RATIO"};
    qputenv("QUILLANE_CAPTURE_PREVIEW", "/tmp/capture.png");
    qputenv("QUILLANE_CAPTURE_READ", "read words");
    qputenv("QUILLANE_CAPTURE_PANEL", "colours");
    qputenv("QUILLANE_CAPTURE_LONG", "2.5");
    qputenv("QUILLANE_CAPTURE_NOTE", "1");
    qputenv("QUILLANE_CAPTURE_REVEAL", "0.25");
    qputenv("QUILLANE_CAPTURE_PALE", "");
    qputenv("QUILLANE_CAPTURE_RATIO", "16x9");
    const CapturePreviewRenderer::Options options = CapturePreviewVariables::read();
    // Unset before the checks, since the options have been read already and later tests share this
    // environment.
    for (const char* variable : used)
        qunsetenv(variable);

    EXPECT_EQ(options.to, "/tmp/capture.png");
    EXPECT_TRUE(options.selected) << "read text comes with a selection";
    EXPECT_FALSE(options.hovered);
    EXPECT_EQ(options.read, "read words");
    // The value set was "colours".
    EXPECT_EQ(options.panel, "ratio")
        << "a panel name the overlay does not know opens the ratio panel";
    // "2.5" is dropped, not rounded to 2 or 3.
    EXPECT_EQ(options.longFrames, std::nullopt) << "frames are a whole number";
    // The value "1" stands for this ready-made sentence; other text, such as "Slow down" below, is
    // shown as given.
    EXPECT_EQ(options.note, "That scroll was too fast to follow — go a little slower.");
    EXPECT_EQ(options.reveal, 0.25);
    EXPECT_TRUE(options.pale) << "an empty switch is on";
    EXPECT_FALSE(options.synthetic);
    EXPECT_EQ(options.aspectTitle, "16x9");
    EXPECT_EQ(options.colour, std::nullopt);
    EXPECT_EQ(CapturePreviewVariables::panelName("presentation"), "presentation");
    EXPECT_EQ(CapturePreviewVariables::panelName("language"), "language");
    EXPECT_EQ(CapturePreviewVariables::noteText("Slow down"), "Slow down");
}

// Whole screens of real programs (tests/intake/screens, taken by make-screens.sh) are read in
// the order a person reads them: lines from the top, each from its start, aligned columns
// read across. Each screen is held to the figures it reached when its reading was mended.
// The held-out screens (screens/held-out) were never looked at while the reading was tuned:
// they are held to what they read today, so that a change that reads them worse shows.
#include "intake/PictureText.h"
#include "support/ReadingScore.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

struct Screen {
    const char* name;
    double similarity;   // at least
    double linesInPlace; // at least
    // Whether its first and last lines come first and last: a window's tool bar or status
    // bar of icons may read as noise.
    bool endsInPlace = true;
};

QString fixture(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Reads FOLDER/NAME.png and gives its text, NAME.txt, beside what was read.
void readScreen(const char* folder, const Screen& screen, QString& expected, QString& read) {
    const QString base = QLatin1String(folder) + QLatin1Char('/') + QLatin1String(screen.name);
    const QImage picture(base + QStringLiteral(".png"));
    ASSERT_FALSE(picture.isNull()) << screen.name;
    expected = fixture(base + QStringLiteral(".txt"));
    ASSERT_FALSE(expected.isEmpty());
    read = PictureText::recognize(picture);
}

std::string testName(const ::testing::TestParamInfo<Screen>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class ScreenReading : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenReading, reads_the_screen_in_reading_order) {
    const Screen& screen = GetParam();
    QString expected, read;
    ASSERT_NO_FATAL_FAILURE(readScreen(QUILLANE_SCREEN_FIXTURES, screen, expected, read));
    const test::ReadingScore score = test::score(expected, read);
    EXPECT_GE(score.similarity, screen.similarity) << read.toStdString();
    EXPECT_GE(score.linesInPlace, screen.linesInPlace) << read.toStdString();
    if (!screen.endsInPlace)
        return;
    // The first and the last line of the screen come first and last.
    const QStringList want = test::foldedLines(expected), got = test::foldedLines(read);
    ASSERT_FALSE(got.isEmpty());
    EXPECT_GE(test::score(want.first(), got.first()).similarity, 0.7) << got.first().toStdString();
    EXPECT_GE(test::score(want.last(), got.last()).similarity, 0.7) << got.last().toStdString();
}

// Figures a little under those reached (docs/PERFORMANCE.md has them); read as the engine laid
// them out, the terminals came back a column at a time, at 0.13 to 0.28 likeness, no line whole;
// the ruled price list a cell a line (0.90), the dialog without its buttons (0.80), the device
// tree a column at a time (0.21) and Writer's two columns a line of each in turn (0.32).
INSTANTIATE_TEST_SUITE_P(
    Programs, ScreenReading,
    ::testing::Values(Screen{"xterm-listing", 0.995, 0.98}, Screen{"xterm-log", 0.995, 0.98},
                      Screen{"xterm-table", 0.995, 0.95}, Screen{"xterm-code", 0.99, 0.87},
                      Screen{"xterm-panes", 0.995, 0.95}, Screen{"mousepad-code", 0.965, 0.7},
                      Screen{"chromium-two-columns", 0.99, 0.95},
                      Screen{"chromium-sidebar", 0.99, 0.95},
                      Screen{"chromium-price-list", 0.99, 0.95},
                      Screen{"xmessage-dialog", 0.98, 0.7},
                      Screen{"xterm-devices", 0.9, 0.15},
                      Screen{"writer-harbour", 0.84, 0.7, false}),
    testName);

class HeldOutScreenReading : public ::testing::TestWithParam<Screen> {};

// Only the two figures: several of these screens do not yet begin or end with their own first
// and last line. A share of lines of 0 is not held: no line of that screen reads whole yet.
TEST_P(HeldOutScreenReading, reads_the_screen_as_well_as_it_did) {
    const Screen& screen = GetParam();
    QString expected, read;
    ASSERT_NO_FATAL_FAILURE(readScreen(QUILLANE_HELD_OUT_SCREEN_FIXTURES, screen, expected, read));
    const test::ReadingScore score = test::score(expected, read);
    EXPECT_GE(score.similarity, screen.similarity) << read.toStdString();
    if (screen.linesInPlace > 0) {
        EXPECT_GE(score.linesInPlace, screen.linesInPlace) << read.toStdString();
    }
}

// Figures 0.01-0.02 (likeness) and 0.05 (lines) under those they read now (docs/PERFORMANCE.md
// has them, and what they read when the set was made; Writer's page reads a little worse than
// then, the only one).
INSTANTIATE_TEST_SUITE_P(
    HeldOut, HeldOutScreenReading,
    ::testing::Values(Screen{"xterm-disk-usage", 0.95, 0.2}, Screen{"xterm-git-log", 0.98, 0.7},
                      Screen{"xterm-services", 0.97, 0.65}, Screen{"xterm-settings", 0.99, 0.95},
                      Screen{"chromium-timetable", 0.89, 0.05},
                      Screen{"chromium-header-sidebar", 0.99, 0.95},
                      Screen{"mousepad-script", 0.82, 0.6}, Screen{"xmessage-question", 0.80, 0.45},
                      Screen{"writer-two-columns", 0.31, 0}),
    testName);

} // namespace

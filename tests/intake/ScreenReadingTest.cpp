// Whole screens of real programs (tests/intake/screens, taken by make-screens.sh) are read in
// the order a person reads them: lines from the top, each from its start, aligned columns
// read across. Each screen is held to the figures it reached when its reading was mended.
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
};

QString fixture(const QString& name) {
    QFile file(QStringLiteral(QUILLANE_SCREEN_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ScreenReading : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenReading, reads_the_screen_in_reading_order) {
    const Screen& screen = GetParam();
    const QImage picture(QStringLiteral(QUILLANE_SCREEN_FIXTURES "/%1.png").arg(QLatin1String(screen.name)));
    ASSERT_FALSE(picture.isNull()) << screen.name;
    const QString expected = fixture(QLatin1String(screen.name) + QStringLiteral(".txt"));
    ASSERT_FALSE(expected.isEmpty());
    const QString read = PictureText::recognize(picture);
    const test::ReadingScore score = test::score(expected, read);
    EXPECT_GE(score.similarity, screen.similarity) << read.toStdString();
    EXPECT_GE(score.linesInPlace, screen.linesInPlace) << read.toStdString();
    // The first and the last line of the screen come first and last.
    const QStringList want = test::foldedLines(expected), got = test::foldedLines(read);
    ASSERT_FALSE(got.isEmpty());
    EXPECT_GE(test::score(want.first(), got.first()).similarity, 0.7) << got.first().toStdString();
    EXPECT_GE(test::score(want.last(), got.last()).similarity, 0.7) << got.last().toStdString();
}

// Figures a little under those reached (docs/PERFORMANCE.md has them); read as the engine laid
// them out, the terminals came back a column at a time, at 0.13 to 0.28 likeness, no line whole.
INSTANTIATE_TEST_SUITE_P(Programs, ScreenReading,
                         ::testing::Values(Screen{"xterm-listing", 0.99, 0.4}, Screen{"xterm-log", 0.995, 0.98},
                                           Screen{"xterm-table", 0.995, 0.9}, Screen{"xterm-code", 0.985, 0.83},
                                           Screen{"xterm-panes", 0.995, 0.95}, Screen{"mousepad-code", 0.965, 0.65},
                                           Screen{"chromium-two-columns", 0.99, 0.95},
                                           Screen{"chromium-sidebar", 0.99, 0.95}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace

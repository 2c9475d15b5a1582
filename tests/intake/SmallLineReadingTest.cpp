// Short lines of small text in the desktop's and the X server's fonts (support/SmallLineSet.h),
// read as a picture is read, held to what the reading reaches on them: a few hundred lines of
// the half no choice about the reading was made on. bench/small_text_bench reads them all.
#include "intake/PictureText.h"
#include "support/SmallLineScore.h"
#include "support/SmallLineSet.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

using namespace quillane;
using namespace quillane::test;

namespace {

// Each thread reads with a reader of its own, as the program's do.
SmallLineTally readingOf(const QList<SmallLine>& lines, std::vector<QString>& readings) {
    std::vector<QImage> pictures;
    for (const SmallLine& line : lines) {
        pictures.push_back(SmallLineSet::picture(line));
        EXPECT_FALSE(pictures.back().isNull()) << "cannot draw " << line.style.name().toStdString();
    }
    readings.assign(size_t(lines.size()), QString());
    std::atomic<size_t> next{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t)
        readers.emplace_back([&] {
            for (size_t i = next++; i < pictures.size(); i = next++)
                readings[i] = PictureText::recognize(pictures[i]).replace(u'\n', u' ');
        });
    for (std::thread& reader : readers)
        reader.join();
    SmallLineTally tally;
    for (qsizetype i = 0; i < lines.size(); ++i)
        tally += tallyOf(lines[i].text, readings[size_t(i)]);
    return tally;
}

} // namespace

TEST(SmallLineReading, HeldOutLinesReadAsWellAsBefore) {
    const QList<SmallLine> lines = SmallLineSet::half(480, true);
    std::vector<QString> readings;
    const SmallLineTally tally = readingOf(lines, readings);
    const auto report = [&] {
        std::string misses;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (tallyOf(lines[i].text, readings[size_t(i)]).errors > 0)
                misses += lines[i].style.name().toStdString() + ": \"" + lines[i].text.toStdString() +
                          "\" read \"" + readings[size_t(i)].toStdString() + "\"\n";
        return misses;
    };
    // A little under what the reading reaches today (see docs/PERFORMANCE.md).
    EXPECT_GE(tally.charactersRight(), 0.93) << report();
    EXPECT_GE(tally.groupsExact(), 0.85) << report();
    // A number read as another is worse than one not read: these stay few.
    EXPECT_LE(tally.groupsWrong(), 0.14) << report();
}

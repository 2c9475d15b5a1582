// Pictures are read in a program of their own: Tesseract never enters this process, a reader
// lasts as long as its thread's readings need it and leaves with its engine, and one that died
// is replaced.
#include "platform/ReaderProcess.h"
#include "platform/TextEngine.h"
#include "support/PictureFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace quillane;
using namespace quillane::test;

namespace {

const QStringList english{QStringLiteral("en-US")};
const QStringList aLineText{QStringLiteral("Letters to the garden club")};

QStringList readALine() {
    const QImage picture =
        printed(column({"Letters to the garden club"}, {20, 35}), QSize(600, 60));
    QStringList texts;
    for (const TextEngine::Line& line : TextEngine::read(picture, english).lines)
        texts.append(line.text);
    return texts;
}

bool thisProcessMaps(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Whether the process still exists, reaped or not.
bool exists(pid_t pid) {
    return ::kill(pid, 0) == 0;
}

// Whether the process has ended and waits to be reaped.
bool isZombie(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
}

// Runs `work` on a thread of its own, so that its reader is its alone.
template <typename Work> void onAThreadOfItsOwn(Work work) {
    std::thread(work).join();
}

} // namespace

TEST(ReaderProcess, ReadsInAProgramOfItsOwnThatLeavesWithItsEngine) {
    onAThreadOfItsOwn([] {
        EXPECT_EQ(readALine(), aLineText);
        ReaderProcess& reader = ReaderProcess::ofThisThread();
        const pid_t pid = reader.pid();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
                  QFileInfo(ReaderProcess::programPath()).canonicalFilePath());
        EXPECT_FALSE(thisProcessMaps("libtesseract")) << "Tesseract was loaded into the program";
        EXPECT_EQ(readALine(), aLineText);
        EXPECT_EQ(reader.pid(), pid) << "a second reading starts a second reader";

        TextEngine::releaseThreadEngine();
        EXPECT_FALSE(reader.isRunning());
        EXPECT_FALSE(exists(pid)) << "the reader is still there, or was left unreaped";
    });
}

TEST(ReaderProcess, EndsWithItsThreadAndIsNotKeptForTheQuestionOfModels) {
    pid_t pid = 0;
    onAThreadOfItsOwn([&] {
        EXPECT_TRUE(TextEngine::installedLanguages().contains("en-US"));
        EXPECT_FALSE(ReaderProcess::ofThisThread().isRunning())
            << "a reader started only to list the models stayed";
        EXPECT_EQ(readALine(), aLineText);
        pid = ReaderProcess::ofThisThread().pid();
        EXPECT_TRUE(TextEngine::installedLanguages().contains("en-US"));
        EXPECT_EQ(ReaderProcess::ofThisThread().pid(), pid) << "the thread's reader was ended";
    });
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(exists(pid)) << "the reader outlived its thread";
}

TEST(ReaderProcess, OneThatDiedWhileWaitingIsReplacedAndTheReadingStillDone) {
    onAThreadOfItsOwn([] {
        EXPECT_EQ(readALine(), aLineText);
        const pid_t first = ReaderProcess::ofThisThread().pid();
        ASSERT_GT(first, 0);
        ::kill(first, SIGKILL);
        ASSERT_TRUE(QTest::qWaitFor([&] { return isZombie(first); }, 5000));

        EXPECT_EQ(readALine(), aLineText);
        const pid_t second = ReaderProcess::ofThisThread().pid();
        EXPECT_GT(second, 0);
        EXPECT_NE(second, first);
        EXPECT_FALSE(exists(first)) << "the dead reader was left unreaped";
        TextEngine::releaseThreadEngine();
    });
}

namespace {

// In a process of its own (a stop is for quitting, and lasts): a long reading is stopped while
// under way. Exits 0 when it ended with part of the page or none, and no reader started after.
[[noreturn]] void stopALongReading() {
    QStringList texts;
    for (int i = 1; i <= 150; ++i)
        texts << QStringLiteral("Line %1 of the quarterly letter to the garden club").arg(i);
    const QImage page = printed(column(texts, {20, 30}), QSize(900, 30 * 150 + 40));
    qsizetype linesRead = -1;
    std::thread reading([&] { linesRead = TextEngine::read(page, english).lines.size(); });
    QThread::msleep(500);
    TextEngine::stopAll();
    reading.join();

    bool aReaderStarted = true;
    onAThreadOfItsOwn([&] {
        const bool nothingRead = readALine().isEmpty();
        aReaderStarted = !nothingRead || ReaderProcess::ofThisThread().isRunning();
    });
    std::fprintf(stderr, "lines read: %lld of %lld; a reader started after the stop: %d\n",
                 qlonglong(linesRead), qlonglong(texts.size()), int(aReaderStarted));
    std::exit(linesRead < texts.size() && !aReaderStarted ? 0 : 1);
}

} // namespace

TEST(ReaderProcessDeathTest, AStopEndsTheReadingUnderWayAndNoReaderStartsAfterIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(stopALongReading(), ::testing::ExitedWithCode(0), "lines read");
}

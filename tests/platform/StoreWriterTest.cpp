// The stores' writer: jobs run away from the main thread, outcomes come back to it, a save of a
// file that has not begun yet is replaced by the newer one, and flush waits for all of them.
#include "platform/StoreWriter.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace quillane;

TEST(StoreWriter, ANewerSaveOfAFileTakesThePlaceOfOneNotBegunAndOutcomesComeToTheMainThread) {
    StoreWriter& writer = StoreWriter::shared();
    QObject context;
    std::atomic<bool> started{false};
    std::atomic<int> runs{0};
    QStringList outcomes;
    QThread* const main = QThread::currentThread();
    bool onMain = true;
    // A first job that holds the writer until the two saves of "b" are both handed over.
    writer.write("a", [&]() -> std::optional<QString> {
        started = true;
        QThread::msleep(200);
        return std::nullopt;
    }, &context, [&](const std::optional<QString>&) { outcomes << "a"; onMain = onMain && QThread::currentThread() == main; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 2000));
    for (const char* which : {"b first", "b second"}) {
        const QString name = QString::fromLatin1(which);
        writer.write("b", [&runs, name]() -> std::optional<QString> {
            ++runs;
            return name == "b first" ? std::nullopt : std::optional<QString>(QStringLiteral("disk full"));
        }, &context, [&outcomes, name, &onMain, main](const std::optional<QString>& failure) {
            outcomes << name + (failure ? " failed: " + *failure : QString());
            onMain = onMain && QThread::currentThread() == main;
        });
    }
    writer.flush();
    EXPECT_EQ(runs.load(), 1) << "the first save of b never began: only the newer one ran";
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 2; }, 2000));
    EXPECT_EQ(outcomes, (QStringList{"a", "b second failed: disk full"}));
    EXPECT_TRUE(onMain);
}

TEST(StoreWriter, AnOutcomeWhoseContextWentIsNotCalled) {
    StoreWriter& writer = StoreWriter::shared();
    bool called = false;
    {
        QObject gone;
        writer.write("c", [] { return std::optional<QString>(); }, &gone, [&](const std::optional<QString>&) { called = true; });
        writer.flush();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

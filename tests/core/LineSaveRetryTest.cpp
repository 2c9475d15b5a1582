// A save of the notes or of the history that fails is not the end of what the user made: the
// cards stay on the line, the save is tried again on a backing-off timer and at quit, and the
// next change writes everything at once.
#include "core/LineTest.h"
#include "core/NoteStore.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// One stored file of the line, and how a test makes a change that must reach it.
struct Store {
    const char* label;
    QString (*path)();
    void (*change)(Line& line, const QString& text);
    // What the file holds, as texts.
    QStringList (*stored)();
    const SaveRetry& (*retry)(const Line& line);
    // What the line shows, as texts.
    QStringList (*onLine)(const Line& line);
};

QStringList storedNotes() {
    QStringList texts;
    for (const NoteStore::Entry& entry : NoteStore::read(NoteStore::shared().url()))
        texts.append(entry.payload.asNote()->note.text);
    return texts;
}

const Store notes{
    "Notes",
    [] { return NoteStore::shared().url(); },
    [](Line& line, const QString& text) {
        Note note;
        note.text = text;
        line.hang(note);
    },
    &storedNotes,
    [](const Line& line) -> const SaveRetry& { return line.notesForTesting().saveRetry(); },
    [](const Line& line) {
        QStringList texts;
        for (const Tolped& card : line.notes())
            texts.append(card.payload.asNote()->note.text);
        return texts;
    },
};

const Store history{
    "History",
    [] { return Attic().url(); },
    [](Line& line, const QString& text) { line.hang(Payload::text(text), Origin(), true); },
    [] { return textsOf(historyFile()); },
    [](const Line& line) -> const SaveRetry& { return line.historyForTesting().saveRetry(); },
    [](const Line& line) { return textsOf(line.items()); },
};

class LineSaveRetryTest : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        resetData();
        line = std::make_unique<Line>(servicesLoggingTo(log));
    }

    const Store& store() const { return GetParam(); }
    const SaveRetry& retry() const { return store().retry(*line); }

    // A folder where the file must go: the rename over it fails, for root too.
    void block() { ASSERT_TRUE(QDir().mkpath(store().path())); }
    void unblock() { ASSERT_TRUE(QDir().rmdir(store().path())); }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    std::unique_ptr<Line> line;
};

} // namespace

TEST_P(LineSaveRetryTest, AFailedSaveIsTriedAgainOnABackingOffTimerUntilItGoesThrough) {
    EXPECT_FALSE(retry().timer().isActive()) << "nothing runs while saves go through";
    block();
    store().change(*line, "kept");
    EXPECT_EQ(store().onLine(*line), QStringList{"kept"}) << "the card stays on the line";
    // The store writer's word comes back to the main thread a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return retry().isOwed(); }, 5000));
    ASSERT_TRUE(retry().timer().isActive());
    EXPECT_EQ(retry().timer().interval(), 1000);

    // Still blocked at the first try: the next waits longer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return retry().timer().interval() > 1000; }, 5000));
    EXPECT_TRUE(retry().timer().isActive());
    EXPECT_EQ(retry().timer().interval(), 2000);

    unblock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !retry().isOwed(); }, 10000));
    EXPECT_EQ(store().stored(), QStringList{"kept"});
    EXPECT_FALSE(retry().timer().isActive());
}

TEST_P(LineSaveRetryTest, TheNextChangeWritesWhatAFailedSaveLeftOut) {
    block();
    store().change(*line, "first");
    ASSERT_TRUE(QTest::qWaitFor([&] { return retry().isOwed(); }, 5000));
    unblock();
    store().change(*line, "second");
    EXPECT_EQ(store().stored(), (QStringList{"second", "first"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !retry().isOwed(); }, 5000));
    EXPECT_FALSE(retry().timer().isActive());
}

TEST_P(LineSaveRetryTest, QuittingWritesWhatAFailedSaveLeftOut) {
    block();
    store().change(*line, "kept");
    ASSERT_TRUE(QTest::qWaitFor([&] { return retry().isOwed(); }, 5000));
    unblock();
    ASSERT_TRUE(store().stored().isEmpty());
    // The real way out of the event loop, before the timer's first try.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    EXPECT_EQ(store().stored(), QStringList{"kept"}) << "quitting waited for the write";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !retry().isOwed(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Stores, LineSaveRetryTest, ::testing::Values(notes, history),
                         [](const auto& info) { return std::string(info.param.label); });

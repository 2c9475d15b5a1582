/*
 * Checks that answers from the settings window are stored and announced only when they change
 * something, that storage figures match the files on disk, and that the microphone permission
 * keeps its names and answers later. The tests share the process-wide stored defaults, notifier
 * and log, so each one first removes the keys or files it depends on.
 */
#include "app/AppDelegate.h"
#include "notes/MicrophonePermission.h"
#include "app/SettingsSupport.h"
#include "intake/StorageStats.h"
#include "core/Attic.h"
#include "core/QuillaneLog.h"
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Every settingsAnswerChanged told while it lives, by its key.
class AnswerRecorder {
public:
    AnswerRecorder() {
        QObject::connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged,
                         &context_, [this](const QString& key) { keys.append(key); });
    }
    QStringList keys;

private:
    QObject context_;
};

void writeFile(const QString& path, qsizetype size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

} // namespace

TEST(SettingsAnswers, PeekingIsStoredInvertedAndAnnouncedOnlyOnAChange) {
    Defaults::shared().remove("quietHang");
    AnswerRecorder recorder;

    AppDelegate::setPeeksAtNew(true);
    EXPECT_FALSE(Defaults::shared().contains("quietHang")) << "a missing key already means peeking";
    EXPECT_TRUE(AppDelegate::peeksAtNew());

    AppDelegate::setPeeksAtNew(false);
    EXPECT_TRUE(Defaults::shared().boolValue("quietHang"));
    EXPECT_FALSE(AppDelegate::peeksAtNew());
    AppDelegate::setPeeksAtNew(false);
    AppDelegate::setPeeksAtNew(true);
    // The fallback is true here so that a missing key would fail the test: the value has to be
    // stored as false, not removed.
    EXPECT_FALSE(Defaults::shared().boolValue("quietHang", true));

    // Of the four calls, the first matches the default and the third repeats the second, so only
    // two are announced.
    EXPECT_EQ(recorder.keys, (QStringList{"quietHang", "quietHang"}));
}

TEST(SettingsAnswers, StoreAnswerReadsAMissingKeyAsItsDefault) {
    Defaults::shared().remove("someSwitch");
    AnswerRecorder recorder;
    // The last argument is what a missing key stands for. Answering true where true is the default
    // changes nothing, so the call returns false and stores nothing; answering false differs from
    // it and is stored and announced.
    EXPECT_FALSE(SettingsSupport::storeAnswer("someSwitch", true, true));
    EXPECT_FALSE(Defaults::shared().contains("someSwitch"));
    EXPECT_TRUE(SettingsSupport::storeAnswer("someSwitch", false, true));
    EXPECT_EQ(recorder.keys, QStringList{"someSwitch"});
}

TEST(StorageFigures, CountKeptCardsAndTheFilesDirectlyInThePicturesFolder) {
    QFile::remove(AppPaths::dataPath("History.json"));
    QDir(Inbox::folder()).removeRecursively();
    EXPECT_EQ(StorageStats::measure().cards, 0) << "no history";
    EXPECT_EQ(StorageStats::measure().pictures, 0) << "no folder";

    ASSERT_TRUE(Inbox::prepare());
    writeFile(Inbox::folder() + "/Clipboard 1.png", 100);
    writeFile(Inbox::folder() + "/Screenshot 2.png", 250);
    writeFile(Inbox::folder() + "/.hidden", 7);
    ASSERT_TRUE(QDir(Inbox::folder()).mkpath("sub"));
    writeFile(Inbox::folder() + "/sub/inner.png", 1000);

    QList<Attic::Entry> entries;
    for (const char* text : {"one", "two"}) {
        Attic::Entry entry;
        entry.payload = Payload::text(text);
        entry.origin = Origin(QStringLiteral("Test"));
        entry.id = QUuid::createUuid();
        entries.append(entry);
    }
    Attic().save(entries);

    const StorageStats stats = StorageStats::measure();
    EXPECT_EQ(stats.cards, 2);
    // The hidden file counts, the one in the subfolder does not: three files with 100 + 250 + 7 =
    // 357 bytes, without the 1000 of inner.png.
    EXPECT_EQ(stats.pictures, 3);
    EXPECT_EQ(stats.bytes, 357);
}

TEST(Microphone, StatesRoundTripByTheirNames) {
    using State = MicrophonePermission::State;
    for (State state : {State::undetermined, State::denied, State::granted})
        EXPECT_EQ(MicrophonePermission::fromRawValue(MicrophonePermission::rawValue(state)), state);
    // Names are matched exactly, including case, and an unknown one gives no value instead of
    // falling back to a state.
    EXPECT_EQ(MicrophonePermission::fromRawValue("Granted"), std::nullopt);
    EXPECT_EQ(MicrophonePermission::fromRawValue(""), std::nullopt);
}

TEST(Microphone, AskingLeavesItsMarkAndLogLineAndAnswersLater) {
    Defaults::shared().remove(MicrophonePermission::askedKey);
    std::optional<bool> answer;
    MicrophonePermission::request([&](bool granted) { answer = granted; });
    // The mark is there as soon as the request returns, but the answer needs a turn of the event
    // loop, which the wait below provides. A caller can therefore rely on its own code finishing
    // before the callback runs.
    EXPECT_FALSE(answer.has_value()) << "answered on a later turn";
    EXPECT_TRUE(Defaults::shared().boolValue(MicrophonePermission::askedKey));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
    EXPECT_TRUE(*answer);
    // The log is flushed before it is read, so that a line still waiting to be written is not
    // missed.
    QuillaneLog::flush();
    EXPECT_TRUE(QuillaneLog::allText().contains(
        "Microphone permission: granted -> asked, granted=true, state=granted, waited=0.00s"))
        << QuillaneLog::allText().toStdString();
}

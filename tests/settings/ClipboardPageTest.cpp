/*
 * Exercises a settings page by working its widgets and reading back the shared stores behind them.
 * The fixture clears those settings, replaces the folder panel with a canned answer, and counts
 * how often the folder watchers are told to sync. Alerts block their caller, so a timer reads and
 * closes them from inside the alert's own event loop. Missing folders are found asynchronously,
 * and the tests wait for foldersLookedAt before relying on that result.
 */
#include "settings/ClipboardPage.h"

#include "core/LineKeeper.h"
#include "intake/FormatCopy.h"
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"
#include "settings/LimitField.h"
#include "settings/PillButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillane;

// The clipboard page: the copy limit's rule and field, copying with formatting, and the
// watched folders over real folders, with the running watchers told after each change.

namespace {

TEST(ClipboardLimit, OnlyWholeNumbersFromOneTo1024Count) {
    // Empty braces mean no limit. Spaces and tabs around the number are dropped but a newline is
    // not, a plus sign and leading zeros are accepted, the long run of nines must be refused
    // rather than overflow, and a digit outside ASCII does not count.
    const std::pair<QString, std::optional<int>> cases[] = {
        {"64", 64},       {" \t64 \t", 64}, {"+7", 7},         {"1", 1},           {"1024", 1024},
        {"1025", {}},     {"0", {}},        {"-5", {}},        {"abc", {}},        {"12abc", {}},
        {"", {}},         {"  ", {}},       {"64\n", {}},      {"1.5", {}},        {"+", {}},
        {"99999999999999999999", {}},       {"0064", 64},      {"٣", {}},
    };
    for (const auto& [text, limit] : cases)
        EXPECT_EQ(ClipboardPage::parsedLimit(text), limit) << text.toStdString();
}

class ClipboardPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& key : Defaults::shared().keys())
            Defaults::shared().remove(key);
        ASSERT_TRUE(Inbox::prepare());
        // The callback holds a pointer to this fixture, which lives for one test only, so TearDown
        // has to replace it.
        LineKeeper::setFolderWatchSync([this] { ++syncs; });
    }
    void TearDown() override { LineKeeper::setFolderWatchSync({}); }

    // The page with its folder panel answering `folder`, and the refusal alert read and closed.
    std::unique_ptr<ClipboardPage> page(const std::optional<QString>& folder = std::nullopt) {
        auto made = std::make_unique<ClipboardPage>(nullptr);
        // The answer is looked up when the panel is asked for, so a test can change `chosen` later
        // and keep the same page. An empty value stands for a cancelled panel.
        made->pickFolder = [this](const std::optional<QString>&) { return chosen; };
        chosen = folder;
        return made;
    }
    // Runs `act`; the alert it shows (if any) is read and closed.
    QString alertFrom(const std::function<void()>& act) {
        QString seen;
        QTimer reader;
        // While an alert blocks `act`, its nested event loop keeps this timer ticking. If `act`
        // returns without showing one, the result stays empty, which the tests read as "no alert".
        reader.setInterval(30);
        QObject::connect(&reader, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is taken before accept(), which ends the alert and lets `act` go on.
                seen = box->informativeText();
                box->accept();
            }
        });
        reader.start();
        act();
        return seen;
    }
    static QString rowText(ClipboardPage& page, int index) {
        QString text;
        // Each label is followed by a bar, so a test can match a label to its very end: a name "a"
        // gives "a|".
        for (QLabel* label : page.folderRows()->layout()->itemAt(index)->widget()->findChildren<QLabel*>())
            text += label->text() + "|";
        return text;
    }

    std::optional<QString> chosen;
    int syncs = 0;
};

TEST_F(ClipboardPageTest, TypingTheLimitStoresWhatTheRuleTakesAndReturnShowsTheStoredLimit) {
    // 5000 is above the accepted maximum of 1024; showing the page must not rewrite it.
    Defaults::shared().set("imageFileCopyLimitMB", 5000);
    auto shown = page();
    shown->show();
    EXPECT_EQ(Defaults::shared().intValue("imageFileCopyLimitMB"), 5000);
    LimitField* field = shown->limitField();
    QTest::mouseClick(field, Qt::LeftButton);
    // With the old text selected, the first key replaces it instead of adding to it.
    field->selectAll();
    QList<int> stored;
    for (const char* key : {"2", "0", "0", "0"}) {
        QTest::keyClicks(field, key);
        stored.append(Defaults::shared().intValue("imageFileCopyLimitMB"));
    }
    // The field reads 2, 20, 200 and then 2000. The last is over 1024, so the store keeps 200
    // while the field still shows what was typed.
    EXPECT_EQ(stored, (QList<int>{2, 20, 200, 200}));
    EXPECT_EQ(field->text(), "2000");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "200");
    shown->picturesSwitch()->setChecked(false);
    // isVisibleTo() asks about the row relative to the page. Hiding the row leaves the stored
    // limit alone, as the last check shows.
    EXPECT_FALSE(shown->limitRow()->isVisibleTo(shown.get()));
    EXPECT_EQ(Defaults::shared().value("imageFilesHangAsPictures"), QVariant(false));
    EXPECT_EQ(Defaults::shared().intValue("imageFileCopyLimitMB"), 200);
}

TEST_F(ClipboardPageTest, CopyWithFormattingFollowsAChangeMadeElsewhereWithoutWritingAgain) {
    auto shown = page();
    EXPECT_FALSE(shown->formattingSwitch()->isChecked());
    QSignalSpy posts(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged);
    FormatCopy::setEnabled(true);
    EXPECT_TRUE(shown->formattingSwitch()->isChecked());
    EXPECT_TRUE(shown->formattingNote()->text().startsWith("Single click copies and double click pastes with"));
    // A single post shows that the switch followed the change without storing it again, which
    // would have posted a second time.
    EXPECT_EQ(posts.count(), 1);
    shown->formattingSwitch()->setChecked(false);
    EXPECT_FALSE(FormatCopy::isEnabled());
    EXPECT_EQ(posts.count(), 2);
}

TEST_F(ClipboardPageTest, FoldersAreAddedRefusedSwitchedRepickedAndRemovedThroughTheStore) {
    QTemporaryDir shots;
    QTemporaryDir other;
    auto shown = page(shots.path());
    QSignalSpy looked(shown.get(), &ClipboardPage::foldersLookedAt);
    ASSERT_TRUE(looked.wait(5000));

    // An empty string means that the folder was taken without an alert.
    EXPECT_EQ(alertFrom([&] { shown->addFolder(); }), "");
    ASSERT_EQ(shown->folders().size(), 1);
    EXPECT_EQ(shown->folders()[0].name, QFileInfo(shots.path()).fileName());
    EXPECT_EQ(syncs, 1);

    // One message per cause: the same folder again, and the app's own folder (or one around it).
    EXPECT_EQ(alertFrom([&] { shown->addFolder(); }), "This folder is being watched already.");
    for (const QString& own : {Inbox::folder(), AppPaths::dataFolder()}) {
        chosen = own;
        EXPECT_TRUE(alertFrom([&] { shown->addFolder(); }).startsWith("The app's own folder")) << own.toStdString();
    }
    chosen = std::nullopt;
    EXPECT_EQ(alertFrom([&] { shown->addFolder(); }), "");
    EXPECT_EQ(shown->folders().size(), 1);
    // The refusals and the cancelled panel leave the sync count at 1; only changes that reach the
    // store raise it.
    EXPECT_EQ(syncs, 1);

    shown->switchFolder(shown->folders()[0]);
    EXPECT_FALSE(FolderWatchStore::entries()[0].enabled);
    EXPECT_EQ(syncs, 2);

    // A folder that is gone is found off the main thread and offers Re-pick.
    const QString gone = shots.path();
    shots.remove();
    looked.clear();
    shown->refreshFolderRows();
    // The missing folder is known only after this signal, so staleFolders() and the row text are
    // read after it.
    ASSERT_TRUE(looked.wait(5000));
    EXPECT_TRUE(shown->staleFolders().contains(shown->folders()[0].id));
    EXPECT_TRUE(rowText(*shown, 0).contains("cannot be reached"));
    chosen = Inbox::folder();
    EXPECT_TRUE(alertFrom([&] { shown->repickFolder(shown->folders()[0]); }).startsWith("The app's own folder"));
    chosen = other.path();
    EXPECT_EQ(alertFrom([&] { shown->repickFolder(shown->folders()[0]); }), "");
    EXPECT_EQ(FolderWatchStore::entries()[0].name, QFileInfo(other.path()).fileName());
    // Picking a new folder replaces the name but keeps the entry switched off, as it was left
    // above.
    EXPECT_FALSE(FolderWatchStore::entries()[0].enabled);
    // The count goes from 2 to 3 over two attempts, so the refused one did not sync.
    EXPECT_EQ(syncs, 3);

    shown->removeFolder(shown->folders()[0]);
    EXPECT_TRUE(FolderWatchStore::entries().isEmpty());
    EXPECT_EQ(syncs, 4);
}

TEST_F(ClipboardPageTest, AFolderNameIsShownAsPlainText) {
    QTemporaryDir parent;
    // The name holds a tag and an entity on purpose: rendered as rich text, neither would appear
    // literally.
    const QString odd = parent.path() + "/<i>tilted &amp; bold";
    ASSERT_TRUE(QDir().mkpath(odd));
    auto shown = page(odd);
    shown->addFolder();
    EXPECT_TRUE(rowText(*shown, 0).startsWith("<i>tilted &amp; bold|")) << rowText(*shown, 0).toStdString();
    for (QLabel* label : shown->folderRows()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

} // namespace

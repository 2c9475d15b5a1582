/*
 * Exercises the settings page's handling of a translation key: loading it from the keyring, saving
 * it, testing it against an endpoint and clearing it. Loading, testing and clearing finish through
 * signals, so the tests attach a spy, turn the event loop until the signal comes, and only then
 * read the widgets, the key store and the server's request list. The fixture empties the settings
 * and the key store, which outlive a single page. The case with no keyring needs a process of its
 * own and starts this same program again as a child.
 */
#include "settings/CapturePage.h"

#include "ChatServer.h"
#include "PrivateKeyring.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"
#include "settings/PillButton.h"
#include "settings/SleepyField.h"
#include "translation/KeyVault.h"
#include "translation/TranslationAPI.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillane;

// The capture page's translation section against a keyring of the test's own and an HTTP
// server on 127.0.0.1: the key stored trimmed (never in the log), the test's verdict line, and
// the Test button's life.

namespace {

class CapturePageTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(test::PrivateKeyring::shared().failure(), QString());
        for (const QString& key : Defaults::shared().keys())
            Defaults::shared().remove(key);
        // Writing an empty string leaves no key stored, so a test that stores nothing begins with
        // an empty field and a disabled Test button.
        ASSERT_TRUE(KeyVault::write(QString()));
        ASSERT_TRUE(server.isListening());
    }
    void TearDown() override { KeyVault::write(QString()); }

    // The page reads the stored key once it shows; the field is the page's from then on.
    static void awaitStoredKey(CapturePage& page) {
        // The spy is attached after the page was built, so this relies on the signal coming from
        // the event loop. Call it straight after construction: if the loop has turned in between,
        // the signal may be gone and the wait runs out after ten seconds.
        QSignalSpy read(&page, &CapturePage::keyRead);
        ASSERT_TRUE(read.wait(10000));
    }

    test::ChatServer server;
};

TEST_F(CapturePageTranslation, ThePageShowsAtOnceAndTheStoredKeyFollowsFromASilentKeyring) {
    ASSERT_TRUE(KeyVault::write("sk-stored"));
    // The silence starts after the key is written, because the write needs a keyring that answers.
    test::PrivateKeyring::Silence silence(test::PrivateKeyring::shared());
    CapturePage page;
    QSignalSpy read(&page, &CapturePage::keyRead);
    EXPECT_FALSE(page.keyField()->isEnabled());
    EXPECT_EQ(page.keyField()->placeholderText(), "Reading the keyring…");
    EXPECT_FALSE(page.testButton()->isEnabled());
    // The loop turns while the keyring is silent; it speaks again only then.
    std::optional<bool> pendingWhenTheTimerFired;
    // A zero timer fires as soon as read.wait() turns the loop. It notes whether the key is still
    // pending, then lets the keyring speak; without that call the wait could not succeed.
    QTimer::singleShot(0, &page, [&] {
        pendingWhenTheTimerFired = read.isEmpty();
        silence.end();
    });
    ASSERT_TRUE(read.wait(10000));
    // An empty optional is not equal to true, so this fails both when the timer never ran and when
    // the key had arrived before it.
    EXPECT_EQ(pendingWhenTheTimerFired, true);
    EXPECT_EQ(page.keyField()->text(), "sk-stored");
    EXPECT_TRUE(page.keyField()->isEnabled());
    EXPECT_EQ(page.keyField()->placeholderText(), "sk-…");
    EXPECT_TRUE(page.testButton()->isEnabled());
    EXPECT_TRUE(page.clearKeyButton()->isEnabled());
}

TEST_F(CapturePageTranslation, TheKeyIsStoredTrimmedAndAWorkingEndpointSaysWorks) {
    CapturePage page;
    awaitStoredKey(page);
    EXPECT_FALSE(page.testButton()->isEnabled());
    page.endpointField()->setText(server.url());
    page.keyField()->setText("  sk-settings-test  ");
    // QLineEdit::setText() does not emit textEdited, so the signal is sent by hand to stand for
    // typing.
    emit page.keyField()->textEdited(page.keyField()->text());
    EXPECT_TRUE(page.testButton()->isEnabled());
    EXPECT_TRUE(page.clearKeyButton()->isEnabled());
    // The reply is queued before the click, so that the request finds it waiting.
    server.enqueue(test::ChatServer::chat("线是东西休息的地方。"));
    QSignalSpy answered(&page, &CapturePage::testAnswered);
    QTest::mouseClick(page.testButton(), Qt::LeftButton);
    // Nothing has turned the loop since the click, so the busy state must be set within the click
    // itself.
    EXPECT_EQ(page.testButton()->text(), "Testing…");
    EXPECT_FALSE(page.testButton()->isEnabled());
    page.runTest(); // a second press while one runs does nothing
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_EQ(answered.count(), 1);
    EXPECT_EQ(server.requests().size(), 1);
    // Only the stored copy is trimmed; the field keeps the spaces as typed.
    EXPECT_EQ(KeyVault::read(), QString("sk-settings-test"));
    EXPECT_EQ(page.keyField()->text(), "  sk-settings-test  ");
    EXPECT_EQ(Defaults::shared().stringValue(TranslationAPI::endpointKey), server.url());
    EXPECT_TRUE(page.testResult()->text().startsWith("Works · ")) << page.testResult()->text().toStdString();
    // The answer is followed by U+2069, which closes a bidirectional isolate, so the mark belongs
    // to the expected ending.
    EXPECT_TRUE(page.testResult()->text().endsWith("线是东西休息的地方。\u2069"));
    EXPECT_EQ(page.testResult()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page.testButton()->text(), "Test");

    // Nowhere in the settings file or the log.
    QuillaneLog::flush();
    QFile log(QuillaneLog::currentLogPath());
    if (log.open(QIODevice::ReadOnly))
        EXPECT_FALSE(log.readAll().contains("sk-settings-test"));
    Defaults::shared().sync();
    QFile settings(Defaults::shared().filePath());
    // Unlike the log, this file must open: the endpoint was stored above and sync() has just
    // written it out.
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains("sk-settings-test"));

    QSignalSpy stored(&page, &CapturePage::keyStored);
    QTest::mouseClick(page.clearKeyButton(), Qt::LeftButton);
    ASSERT_TRUE(stored.wait(10000));
    // The first emission's first argument tells whether the store took the change.
    EXPECT_EQ(stored.first().first().toBool(), true);
    EXPECT_FALSE(KeyVault::read());
    EXPECT_TRUE(page.testResult()->isHidden());
    EXPECT_FALSE(page.testButton()->isEnabled());
}

TEST_F(CapturePageTranslation, AnEndpointThatAnswersBadlyGivesDidNotWorkWithItsReasonAsPlainText) {
    CapturePage page;
    awaitStoredKey(page);
    page.endpointField()->setText(server.url());
    page.keyField()->setText("sk-other");
    // The body is 18 + 40 × 23 = 938 bytes, far more than three lines at the width set below, and
    // its markup must show as typed characters.
    server.enqueue({500, "<b>overloaded</b> " + QByteArray("and a long tale of why ").repeated(40)});
    QSignalSpy answered(&page, &CapturePage::testAnswered);
    page.runTest();
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_TRUE(page.testResult()->text().startsWith("Did not work · ")) << page.testResult()->text().toStdString();
    EXPECT_EQ(page.testResult()->textFormat(), Qt::PlainText);
    // However long the reason, the result takes at most three lines.
    page.resize(640, page.sizeHint().height());
    page.show();
    // The label gets its final height only once the shown page has been laid out.
    QCoreApplication::processEvents();
    EXPECT_LE(page.testResult()->height(), 3 * page.testResult()->fontMetrics().lineSpacing() + 2);
    // More than one line proves that the long reason is wrapped and not cut to a single line.
    EXPECT_GT(page.testResult()->height(), page.testResult()->fontMetrics().lineSpacing());
}

} // namespace

namespace {

// The secret store binds to the session bus once per process: the test runs in a fresh
// process of this program whose session bus has no secret store.
TEST(CapturePageWithoutKeyring, ARefusedKeyIsSaidOnThePageAndTheTestDoesNotRun) {
    // The variable marks the child. Without it the child would start a child of its own, and so
    // on. The filter below keeps the fixture's tests from setting up a keyring in that process
    // first.
    if (!qEnvironmentVariableIsSet("QUILLANE_TEST_WITHOUT_KEYRING")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLANE_TEST_WITHOUT_KEYRING", "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=CapturePageWithoutKeyring.ARefusedKeyIsSaidOnThePageAndTheTestDoesNotRun"});
        // The child's two waits take at most ten seconds each, so thirty leaves room for its own
        // failure to be reported.
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by signal " << child.exitCode();
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    ASSERT_EQ(test::PrivateKeyring::shared(test::PrivateKeyring::Keeper::nobody).failure(), QString());
    test::ChatServer server;
    CapturePage page;
    QSignalSpy read(&page, &CapturePage::keyRead);
    ASSERT_TRUE(read.wait(10000));
    EXPECT_EQ(page.keyField()->text(), "");
    page.endpointField()->setText(server.url());
    page.keyField()->setText("sk-refused");
    EXPECT_TRUE(page.keyRefusal()->isHidden());
    QSignalSpy answered(&page, &CapturePage::testAnswered);
    page.runTest();
    // The run ends with testAnswered even though no request is sent, so a listener is not left
    // waiting.
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_EQ(answered.count(), 1);
    EXPECT_FALSE(page.keyRefusal()->isHidden());
    EXPECT_TRUE(page.testResult()->text().startsWith("Did not work · The keyring refused the key."));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(KeyVault::read());
    Defaults::shared().sync();
    QFile settings(Defaults::shared().filePath());
    if (settings.open(QIODevice::ReadOnly))
        EXPECT_FALSE(settings.readAll().contains("sk-refused"));
}

} // namespace

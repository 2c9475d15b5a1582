// The key vault against gnome-keyring on a private bus.
#include "PrintQt.h"
#include "PrivateKeyring.h"
#include "support/LogLines.h"
#include "platform/SecretStore.h"
#include "translation/KeyVault.h"

#include <QDBusConnection>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// Starts each test without a key by writing an empty one, which is also how the vault removes it.
// Only the default account is cleared, so a test that uses another has to remove that item itself.
class KeyVaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(test::PrivateKeyring::shared().failure(), QString());
        qDBusRegisterMetaType<QMap<QString, QString>>();
        ASSERT_TRUE(KeyVault::write(QString()));
    }

    // How many items of the keyring hold the vault's item, asked of the Secret Service itself.
    static int itemsOfTheVault() {
        QDBusMessage search = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
        QMap<QString, QString> attributes{{QStringLiteral("server"), KeyVault::service},
                                          {QStringLiteral("user"), KeyVault::account}};
        search << QVariant::fromValue(attributes);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(search);
        // -1 stands for a failed search, so it can't be taken for the 0 or 1 the tests expect.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
            return -1;
        const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments()[0]);
        const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments()[1]);
        // Locked items count as well; a leftover that happened to be locked would otherwise go
        // unseen.
        return int(unlocked.size() + locked.size());
    }
};

TEST_F(KeyVaultTest, keeps_the_key_exactly_as_given) {
    // Blanks at either end, a tab, letters beyond ASCII and a lone space each catch a different
    // loss: trimming, a narrower encoding, or a blank key taken for an empty one, which would
    // remove the item.
    for (const QString& key : {QStringLiteral("sk-abc"), QStringLiteral("  spaced key \t"),
                               QStringLiteral("密钥-ключ-🔑"), QStringLiteral(" ")}) {
        ASSERT_TRUE(KeyVault::write(key));
        EXPECT_EQ(KeyVault::read(), key);
    }
}

TEST_F(KeyVaultTest, an_empty_key_removes_the_item) {
    ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-abc")));
    EXPECT_TRUE(KeyVault::write(QString()));
    EXPECT_EQ(KeyVault::read(), std::nullopt);
    // A read of none can also come from an item whose bytes aren't text, as in the test of broken
    // bytes below, so the keyring itself is asked too.
    EXPECT_EQ(itemsOfTheVault(), 0);
    // Nothing to remove is no failure.
    EXPECT_TRUE(KeyVault::write(QString()));
}

TEST_F(KeyVaultTest, a_write_replaces_the_one_item) {
    ASSERT_TRUE(KeyVault::write(QStringLiteral("first")));
    ASSERT_TRUE(KeyVault::write(QStringLiteral("second")));
    EXPECT_EQ(KeyVault::read(), QStringLiteral("second"));
    EXPECT_EQ(itemsOfTheVault(), 1);
}

TEST_F(KeyVaultTest, bytes_that_are_not_utf8_read_as_no_key_and_are_replaced) {
    // Goes round KeyVault, whose write takes text, to store raw bytes. 0xff can't occur in UTF-8,
    // and the length 9 is the two odd bytes plus the seven of " broken".
    const auto written = SecretStore::write(KeyVault::service, KeyVault::account,
                                            QByteArray("\xff\xfe broken", 9));
    ASSERT_EQ(written.status, SecretStore::Status::ok) << written.error.toStdString();
    EXPECT_EQ(KeyVault::read(), std::nullopt);
    ASSERT_TRUE(KeyVault::write(QStringLiteral("fresh")));
    EXPECT_EQ(KeyVault::read(), QStringLiteral("fresh"));
    EXPECT_EQ(itemsOfTheVault(), 1);
}

TEST_F(KeyVaultTest, another_account_is_another_item) {
    ASSERT_TRUE(KeyVault::write(QStringLiteral("users")));
    ASSERT_TRUE(KeyVault::write(QStringLiteral("throwaway"), QStringLiteral("apiKey-selftest")));
    EXPECT_EQ(KeyVault::read(), QStringLiteral("users"));
    EXPECT_EQ(KeyVault::read(QStringLiteral("apiKey-selftest")), QStringLiteral("throwaway"));
    // Removing one account's key must leave the other's; this also tidies up an item that SetUp()
    // wouldn't clear.
    ASSERT_TRUE(KeyVault::write(QString(), QStringLiteral("apiKey-selftest")));
    EXPECT_EQ(KeyVault::read(), QStringLiteral("users"));
}

// The forms that answer later, on the asking thread's loop.
class KeyVaultLater : public KeyVaultTest {
protected:
    // Runs the loop until `start` has been answered; none when it never was.
    template <class T> std::optional<T> answerOf(std::function<void(QObject*, std::function<void(T)>)> start) {
        QObject context;
        QEventLoop loop;
        std::optional<T> answer;
        start(&context, [&](T value) {
            answer = value;
            loop.quit();
        });
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit); // a guard against hanging only
        // The answer may have come inside start(). Its quit() would then have met a loop not yet
        // running and been lost, and exec() would wait out the full minute.
        if (!answer)
            loop.exec();
        return answer;
    }
    // None means that no answer came in time, false that the write answered with failure.
    std::optional<bool> writeLater(const QString& key) {
        return answerOf<bool>([&](QObject* context, std::function<void(bool)> done) {
            KeyVault::write(key, context, done);
        });
    }
    // Two layers: the outer is empty when no answer came, the inner when the answer was that there
    // is no key.
    std::optional<std::optional<QString>> readLater() {
        return answerOf<std::optional<QString>>(
            [](QObject* context, std::function<void(std::optional<QString>)> done) { KeyVault::read(context, done); });
    }
};

TEST_F(KeyVaultLater, writes_reads_and_removes_the_key) {
    EXPECT_EQ(writeLater(QStringLiteral("密钥 sk-later")), true);
    EXPECT_EQ(KeyVault::read(), QStringLiteral("密钥 sk-later"));
    EXPECT_EQ(readLater(), std::optional<QString>(QStringLiteral("密钥 sk-later")));
    EXPECT_EQ(writeLater(QString()), true);
    EXPECT_EQ(itemsOfTheVault(), 0);
    const auto afterRemoval = readLater();
    // Checked first, so that a missing answer isn't mistaken for a removed key.
    ASSERT_TRUE(afterRemoval.has_value()) << "no answer";
    EXPECT_EQ(*afterRemoval, std::nullopt);
}

TEST_F(KeyVaultLater, the_loop_keeps_turning_while_the_keyring_is_silent) {
    ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-waited-for")));
    QObject context;
    QEventLoop loop;
    std::optional<std::optional<QString>> answer;
    std::optional<bool> pendingWhenTheTimerFired;
    // The silence has to begin before the read is started, otherwise the key could arrive ahead of
    // the timer and the test would prove nothing.
    test::PrivateKeyring::Silence silence(test::PrivateKeyring::shared());
    // A timer due at once: it can only fire while the answer is pending if the read did not
    // hold the thread. The keyring speaks again only then, so the key itself can only come
    // from a read still waiting for it.
    QTimer::singleShot(0, &context, [&] {
        pendingWhenTheTimerFired = !answer.has_value();
        silence.end();
    });
    KeyVault::read(&context, [&](std::optional<QString> key) {
        answer = key;
        loop.quit();
    });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit); // a guard against hanging only
    if (!answer)
        loop.exec();
    // Fails both when the answer came first (false) and when the timer didn't fire at all (unset).
    EXPECT_EQ(pendingWhenTheTimerFired, true);
    EXPECT_EQ(answer, std::optional<QString>(QStringLiteral("sk-waited-for")));
}

TEST_F(KeyVaultLater, nothing_answers_for_a_context_that_is_gone) {
    ASSERT_TRUE(KeyVault::write(QStringLiteral("sk-unheard")));
    bool answered = false;
    auto* context = new QObject;
    KeyVault::read(context, [&](std::optional<QString>) { answered = true; });
    // Gone before this thread's loop has turned again, so the answer can only fall due after the
    // deletion.
    delete context;
    // A later read on the same keychain thread answers after the first one.
    EXPECT_EQ(readLater(), std::optional<QString>(QStringLiteral("sk-unheard")));
    EXPECT_FALSE(answered);
}

TEST_F(KeyVaultTest, the_key_stays_out_of_the_log_and_the_settings) {
    // Made before the write, so the lines it gathers cover both the write and the read.
    test::LogSince log;
    const QString key = QStringLiteral("sk-never-in-the-clear");
    ASSERT_TRUE(KeyVault::write(key));
    ASSERT_EQ(KeyVault::read(), key);
    EXPECT_FALSE(log.lines().join(u'\n').contains(key));
    // Log lines still held back are written out first, so the search of the files below can meet
    // them.
    QuillaneLog::flush();
    for (const QString& folder : {qEnvironmentVariable("XDG_CONFIG_HOME"),
                                  qEnvironmentVariable("XDG_DATA_HOME")}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The key is looked for as UTF-8 bytes, and a failure names the file without printing
            // its contents.
            EXPECT_FALSE(file.readAll().contains(key.toUtf8())) << file.fileName().toStdString();
        }
    }
}

} // namespace
} // namespace quillane

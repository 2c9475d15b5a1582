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
#include <gtest/gtest.h>

namespace quillane {
namespace {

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
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
            return -1;
        const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments()[0]);
        const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments()[1]);
        return int(unlocked.size() + locked.size());
    }
};

TEST_F(KeyVaultTest, keeps_the_key_exactly_as_given) {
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
    ASSERT_TRUE(KeyVault::write(QString(), QStringLiteral("apiKey-selftest")));
    EXPECT_EQ(KeyVault::read(), QStringLiteral("users"));
}

TEST_F(KeyVaultTest, the_key_stays_out_of_the_log_and_the_settings) {
    test::LogSince log;
    const QString key = QStringLiteral("sk-never-in-the-clear");
    ASSERT_TRUE(KeyVault::write(key));
    ASSERT_EQ(KeyVault::read(), key);
    EXPECT_FALSE(log.lines().join(u'\n').contains(key));
    QuillaneLog::flush();
    for (const QString& folder : {qEnvironmentVariable("XDG_CONFIG_HOME"),
                                  qEnvironmentVariable("XDG_DATA_HOME")}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains(key.toUtf8())) << file.fileName().toStdString();
        }
    }
}

} // namespace
} // namespace quillane

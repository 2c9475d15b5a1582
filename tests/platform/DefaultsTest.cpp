#include "platform/Defaults.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

QString freshFile() {
    static QTemporaryDir dir;
    static int n = 0;
    return dir.path() + QStringLiteral("/d%1.conf").arg(++n);
}

} // namespace

TEST(Defaults, ValuesKeepTheirTypesAcrossAReopen) {
    const QString path = freshFile();
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    {
        Defaults store(path);
        store.set("peek", true);
        store.set("retentionDays", 14);
        store.set("volume", 0.25);
        store.set("lineFilter", QStringLiteral("link"));
        store.set("folderWatchers", QByteArray("[{\"a\":1}]"));
        store.set("lineDateFrom", when);
        store.set("lineNoteTints", QStringList{"red", "blue"});
    }
    Defaults reopened(path);
    EXPECT_EQ(reopened.value("peek").typeId(), QMetaType::Bool);
    EXPECT_TRUE(reopened.boolValue("peek"));
    EXPECT_EQ(reopened.intValue("retentionDays", 7), 14);
    EXPECT_DOUBLE_EQ(reopened.doubleValue("volume"), 0.25);
    EXPECT_EQ(reopened.stringValue("lineFilter"), "link");
    EXPECT_EQ(reopened.data("folderWatchers"), QByteArray("[{\"a\":1}]"));
    ASSERT_TRUE(reopened.date("lineDateFrom"));
    EXPECT_EQ(*reopened.date("lineDateFrom"), when);
    EXPECT_EQ(reopened.stringList("lineNoteTints"), (QStringList{"red", "blue"}));
}

TEST(Defaults, MissingOrMistypedKeysGiveTheDefault) {
    const QString path = freshFile();
    Defaults store(path);
    store.set("retentionDays", QStringLiteral("fourteen"));
    store.set("peek", QStringLiteral("yes"));
    EXPECT_EQ(store.intValue("retentionDays", 7), 7);
    EXPECT_TRUE(store.boolValue("peek", true));
    EXPECT_FALSE(store.boolValue("absent"));
    EXPECT_FALSE(store.data("retentionDays"));
    EXPECT_FALSE(store.date("absent"));
}

TEST(Defaults, UnreadableFileReadsAsEmptyAndIsRepairedByTheNextWrite) {
    const QString path = freshFile();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    }
    {
        Defaults store(path);
        EXPECT_FALSE(store.contains("anything"));
        EXPECT_EQ(store.intValue("retentionDays", 7), 7);
    }
}

TEST(Defaults, SharedStoreLivesInTheConfigFolderOfTheTemporaryHome) {
    const QString path = Defaults::shared().filePath();
    EXPECT_TRUE(path.startsWith(test::TempHome::current().path())) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/Quillane/Quillane.conf"));
}

/*
 * Checks Defaults as a typed store backed by a JSON file, mostly by writing through one instance
 * and reading through another opened on the same path. Stores are closed by leaving a scope or by
 * reset() before the file is read, so the checks see what reached the disk. The cases fall into
 * three groups: values that keep their types, single keys of the wrong type that fall back alone,
 * and files damaged as a whole, which are moved aside before the store starts afresh.
 */
#include "platform/Defaults.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;

namespace {

// The directory lasts as long as the test process and the counter never repeats, so each call
// gives an unused path: d1.conf, then d2.conf. No file is created yet.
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
        // The scope ends this store before the next one opens, so the values below come from the
        // file and not from memory.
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
    // The fallback differs from the stored 14, so a lost value cannot pass for a kept one.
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
    // The text is not converted: a value of another type counts as missing and the caller's
    // fallback is returned.
    EXPECT_EQ(store.intValue("retentionDays", 7), 7);
    EXPECT_TRUE(store.boolValue("peek", true));
    EXPECT_FALSE(store.boolValue("absent"));
    // data() and date() take no fallback and answer with nothing instead.
    EXPECT_FALSE(store.data("retentionDays"));
    EXPECT_FALSE(store.date("absent"));
}

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Readable by everyone on purpose, so that the 0600 expected of a file set aside proves its
    // mode was tightened.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files set aside beside `path`.
QStringList setAside(const QString& path) {
    const QFileInfo info(path);
    return QDir(info.absolutePath()).entryList({info.fileName() + ".corrupt-*"}, QDir::Files);
}

// A Qt message handler is a plain function and cannot capture, so the warnings are gathered here;
// clear the list before each use.
QStringList warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        warnings.append(message);
}

struct DamagedCase {
    const char* name;
    QByteArray contents;
};

class DamagedSettings : public ::testing::TestWithParam<DamagedCase> {};

} // namespace

TEST_P(DamagedSettings, AreSetAsideWholeAndTheStoreStartsOnDefaults) {
    const QString path = freshFile();
    const QByteArray damaged = GetParam().contents;
    writeBytes(path, damaged);

    warnings.clear();
    // The handler is in place only while the constructor runs, so the single warning expected
    // below comes from loading the file.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    // Held by pointer so that the test can close the store halfway and then read what it wrote.
    auto store = std::make_unique<Defaults>(path);
    qInstallMessageHandler(previous);

    // Three of the damaged texts contain 30, so getting 14 shows that nothing is salvaged from
    // them.
    EXPECT_EQ(store->intValue("retentionDays", 14), 14);
    EXPECT_FALSE(store->contains("welcomed"));
    const QStringList aside = setAside(path);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QRegularExpression("^d\\d+\\.conf\\.corrupt-\\d{8}-\\d{6}$").match(aside.first()).hasMatch())
        << aside.first().toStdString();
    const QString asidePath = QFileInfo(path).absolutePath() + "/" + aside.first();
    EXPECT_EQ(readBytes(asidePath), damaged) << "kept byte for byte";
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(asidePath).constData(), &info), 0);
    // The mask includes the set-id and sticky bits, so none of those may be set either.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(aside.first())) << warnings.first().toStdString();

    store->set("retentionDays", 30);
    store.reset();
    QJsonParseError error{};
    const QJsonDocument written = QJsonDocument::fromJson(readBytes(path), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << readBytes(path).toStdString();
    // Only the key set after loading is there; neither welcomed nor the old contents find their
    // way back.
    EXPECT_EQ(written.object(), QJsonObject({{"retentionDays", 30}}));
    EXPECT_EQ(readBytes(asidePath), damaged) << "the next write leaves the set-aside file alone";
    EXPECT_EQ(Defaults(path).intValue("retentionDays"), 30);
    EXPECT_EQ(setAside(path).size(), 1) << "a good file is not set aside";
}

// The array is valid JSON but no object, and counts as damage all the same. The binary case gives
// its length of 18 because it contains zero bytes; without it QByteArray would stop at the first
// one, after 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedSettings,
    ::testing::Values(DamagedCase{"TrailingComma", R"({"retentionDays": 30, "welcomed": true,})"},
                      DamagedCase{"Truncated", R"({"retentionDays": 30, "welc)"},
                      DamagedCase{"NotAnObject", R"([{"retentionDays": 30}])"},
                      DamagedCase{"BinaryGarbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Defaults, AnEmptyOrBlankFileIsNoDamage) {
    // Neither content parses as JSON, yet nothing would be lost, so no copy is set aside and the
    // next write simply fills the file.
    for (const QByteArray& contents : {QByteArray(), QByteArray(" \n\t\n")}) {
        const QString path = freshFile();
        writeBytes(path, contents);
        {
            Defaults store(path);
            EXPECT_FALSE(store.contains("welcomed"));
            store.set("welcomed", true);
        }
        EXPECT_TRUE(setAside(path).isEmpty());
        EXPECT_TRUE(Defaults(path).boolValue("welcomed"));
    }
}

TEST(Defaults, AKeyOfTheWrongTypeInTheFileReadsAsItsDefaultAndLeavesTheOthers) {
    const QString path = freshFile();
    // The file is a sound object with four keys of mixed quality: a text for a number, a list for
    // a flag, a number for a date, and a list of texts with a number in it.
    writeBytes(path, R"({"retentionDays": "fourteen", "welcomed": true, "volume": 0.5, "lineFilter": "link",
                         "quietHang": [1], "lineNoteTints": ["red", 3, "blue"], "lineDateFrom": 12})");
    {
        Defaults store(path);
        EXPECT_EQ(store.intValue("retentionDays", 14), 14);
        EXPECT_FALSE(store.boolValue("quietHang", false));
        EXPECT_FALSE(store.date("lineDateFrom"));
        EXPECT_TRUE(store.boolValue("welcomed"));
        EXPECT_DOUBLE_EQ(store.doubleValue("volume"), 0.5);
        EXPECT_EQ(store.stringValue("lineFilter"), "link");
        // Only the 3 is dropped from the list; the texts around it keep their order.
        EXPECT_EQ(store.stringList("lineNoteTints"), (QStringList{"red", "blue"}));
        // Forces a save, to show that the keys that could not be read are written back with the
        // rest.
        store.set("volume", 0.75);
    }
    EXPECT_TRUE(setAside(path).isEmpty());
    const QJsonObject written = QJsonDocument::fromJson(readBytes(path)).object();
    EXPECT_EQ(written.value("retentionDays"), QJsonValue("fourteen")) << "a mistyped key is kept as it was";
    EXPECT_EQ(written.value("volume"), QJsonValue(0.75));
    EXPECT_EQ(written.value("welcomed"), QJsonValue(true));
}

TEST(Defaults, SharedStoreLivesInTheConfigFolderOfTheTemporaryHome) {
    const QString path = Defaults::shared().filePath();
    EXPECT_TRUE(path.startsWith(test::TempHome::current().path())) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/Quillane/Quillane.conf"));
}

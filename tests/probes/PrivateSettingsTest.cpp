// The self-test's private settings: a copy in a private runtime folder that takes every write
// while it lives, and leaves the user's file and store as they were.
#include "platform/Defaults.h"
#include "probes/PrivateSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>

namespace quillane {
namespace {

// A file that cannot be opened reads as an empty array, just like an empty one. Two failed reads
// would therefore compare equal, which is why the test first asserts that `before` holds
// something.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PrivateSettings, writes_land_in_a_private_copy_that_goes_away) {
    Defaults& user = Defaults::shared();
    user.set(QStringLiteral("lastCapture"), QByteArray("{\"kind\":\"area\"}"));
    user.set(QStringLiteral("translationPresentation"), QStringLiteral("inPlace"));
    // The settings must reach the file before its bytes are taken, or `before` would lack the two
    // values whose survival is checked further down.
    user.sync();
    const QString userFile = user.filePath();
    const QByteArray before = bytesOf(userFile);
    ASSERT_FALSE(before.isEmpty());

    QString folder;
    {
        // The inner block bounds the copy's life: its destructor runs at the closing brace, so the
        // checks after that see what is left once it has gone.
        const PrivateSettings copy;
        ASSERT_TRUE(copy.isPrivate());
        folder = copy.folder();
        EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QLatin1String(PrivateSettings::folderPrefix)));
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        // The mask drops the file type bits from `st_mode` and keeps the permission bits, which
        // must grant the owner everything and group and others nothing.
        EXPECT_EQ(status.st_mode & 0777, 0700u);

        Defaults& shared = Defaults::shared();
        EXPECT_NE(shared.filePath(), userFile);
        // The copy starts as the user's settings…
        EXPECT_EQ(shared.stringValue(QStringLiteral("translationPresentation")), QStringLiteral("inPlace"));
        // …and takes what the run changes.
        shared.remove(QStringLiteral("lastCapture"));
        shared.set(QStringLiteral("translationPresentation"), QStringLiteral("card"));
        shared.set(QStringLiteral("translationTargets"), QStringList{QStringLiteral("en")});
        // Pushes the changes out before the comparison. Without it a change meant for the wrong
        // file could still be waiting in memory and the bytes would match for no good reason.
        shared.sync();
        EXPECT_EQ(bytesOf(userFile), before);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(bytesOf(userFile), before);
    Defaults& back = Defaults::shared();
    EXPECT_EQ(back.filePath(), userFile);
    EXPECT_TRUE(back.contains(QStringLiteral("lastCapture")));
    EXPECT_EQ(back.stringValue(QStringLiteral("translationPresentation")), QStringLiteral("inPlace"));
    EXPECT_FALSE(back.contains(QStringLiteral("translationTargets")));
}

// What the folder holds besides the copy when the signal comes.
struct StrayCase {
    const char* name;
    const char* stray; // nullptr: only the copy
};

class PrivateSettingsEndedBySignal : public ::testing::TestWithParam<StrayCase> {};

TEST_P(PrivateSettingsEndedBySignal, takes_its_folder_with_it) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // QStandardPaths expects a runtime directory that its owner alone can enter, so the rights are
    // set before the variable points there.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const char* stray = GetParam().stray;
    // The statement runs in a child process, so the signal ends that child and the test goes on to
    // look at the folder. Exit codes 3 and 4 mark a setup that failed; neither counts as being
    // killed by SIGTERM, so either one fails the expectation.
    EXPECT_EXIT(
        {
            const PrivateSettings copy;
            if (!copy.isPrivate())
                std::_Exit(3);
            if (stray) {
                QFile file(copy.folder() + u'/' + QLatin1String(stray));
                if (!file.open(QIODevice::WriteOnly))
                    std::_Exit(4);
            }
            std::raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    qputenv("XDG_RUNTIME_DIR", previous);
    // The Hidden filter matters: one of the strays starts with a dot, and without the filter such
    // a leftover would go unseen.
    EXPECT_EQ(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

const StrayCase strayCases[] = {
    {"only_the_copy", nullptr},
    {"the_stores_lock", "Quillane.conf.lock"},
    {"a_write_under_way", ".Quillane.conf.0f8e2c1a-55d3-4b7e-9f0a-2d6c8b1e4a77.tmp"},
};

// The case's name becomes part of the test's name, where googletest accepts letters, digits and
// underscores, so a new case must be named with those.
INSTANTIATE_TEST_SUITE_P(Strays, PrivateSettingsEndedBySignal, ::testing::ValuesIn(strayCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillane

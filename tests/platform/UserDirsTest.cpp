// The Desktop folder as the user's user-dirs.dirs names it, read the way xdg-user-dir reads
// it, and the home's "Desktop" when it names none.
#include "platform/AppPaths.h"
#include "platform/UserDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores; folder is nullopt where the text names no usable
// folder.
struct NamedCase {
    const char* name;
    const char* text;
    std::optional<QString> folder;
};

class UserDirsNamed : public ::testing::TestWithParam<NamedCase> {};

// The home is passed in, so $HOME in the text becomes /home/ann whatever the environment says.
TEST_P(UserDirsNamed, ReadsTheFolderAsXdgUserDirDoes) {
    EXPECT_EQ(UserDirs::named(GetParam().text, "DESKTOP", "/home/ann"), GetParam().folder);
}

// In the row on backslashes the file itself holds \"Desk\" \$x once C++ has read the literal; each
// backslash goes and the character after it stays. The row for the home itself keeps its trailing
// slash.
INSTANTIATE_TEST_SUITE_P(
    UserDirs, UserDirsNamed,
    ::testing::Values(
        NamedCase{"under_home", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/ann/Schreibtisch"},
        NamedCase{"absolute", "XDG_DESKTOP_DIR=\"/data/desk\"", "/data/desk"},
        NamedCase{"the_home_itself", "XDG_DESKTOP_DIR=\"$HOME/\"", "/home/ann/"},
        NamedCase{"blanks_around_the_sign", "  XDG_DESKTOP_DIR = \"$HOME/Desk\"", "/home/ann/Desk"},
        NamedCase{"backslashes_keep_the_next_character",
                  "XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\" \\$x\"", "/home/ann/My \"Desk\" $x"},
        NamedCase{"non_ascii", "XDG_DESKTOP_DIR=\"$HOME/桌面\"", QString::fromUtf8("/home/ann/桌面")},
        NamedCase{"the_last_line_wins",
                  "XDG_DESKTOP_DIR=\"$HOME/first\"\nXDG_DESKTOP_DIR=\"$HOME/second\"", "/home/ann/second"},
        NamedCase{"comments_and_other_folders_are_passed_over",
                  "# XDG_DESKTOP_DIR=\"/commented\"\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n"
                  "XDG_DESKTOP_DIR=\"$HOME/desk\"\n",
                  "/home/ann/desk"},
        NamedCase{"a_relative_path_is_no_folder", "XDG_DESKTOP_DIR=\"Desktop\"", std::nullopt},
        NamedCase{"an_unquoted_value_is_no_folder", "XDG_DESKTOP_DIR=$HOME/Desktop", std::nullopt},
        NamedCase{"a_shell_command_is_text_never_run", "XDG_DESKTOP_DIR=\"$(touch /tmp/x)\"", std::nullopt},
        NamedCase{"a_longer_key_is_another_folder", "XDG_DESKTOP_DIRS=\"/no\"", std::nullopt},
        NamedCase{"no_line", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// These tests go through the real path in the configuration home, which the whole process shares,
// so each must leave no file behind.
class DesktopFolder : public ::testing::Test {
protected:
    // Runs after a failed assertion too; a file left there would change what desktop() answers in
    // later tests.
    void TearDown() override { QFile::remove(file()); }
    static QString file() { return AppPaths::configHome() + "/user-dirs.dirs"; }
    // Replaces the whole file, so nothing of an earlier call remains. The QFile closes on return,
    // which puts the text on disk before desktop() reads it.
    static void write(const QByteArray& text) {
        QDir().mkpath(AppPaths::configHome());
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
    }
};

TEST_F(DesktopFolder, IsTheOneTheUsersFileNamesElseDesktopInTheHome) {
    // Starts from no file at all, the first of the two ways to reach the fallback.
    QFile::remove(file());
    EXPECT_EQ(UserDirs::desktop(), QDir::homePath() + "/Desktop");

    write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n");
    EXPECT_EQ(UserDirs::desktop(), QDir::homePath() + "/Escritorio");
    EXPECT_EQ(AppPaths::desktopFolder(), UserDirs::desktop());

    // A relative path names no folder, so the home's "Desktop" is back. It also shows that the
    // file is read afresh, as the earlier answer is not kept.
    write("XDG_DESKTOP_DIR=\"Escritorio\"\n");
    EXPECT_EQ(UserDirs::desktop(), QDir::homePath() + "/Desktop");
}

} // namespace

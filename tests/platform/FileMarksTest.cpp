/*
 * Sets and looks up marks kept as extended attributes on files. The first test shows that has()
 * asks only whether the attribute exists, the second that a missing file or a file system without
 * user attributes gives false from both calls.
 */
#include "platform/FileMarks.h"
#include "support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace quillane;

TEST(FileMarks, SetMarkIsSeenWhateverItsValue) {
    const QString path = test::TempHome::current().path() + "/marked.png";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_FALSE(FileMarks::has(path, "user.quillane.test"));
    ASSERT_TRUE(FileMarks::set(path, "user.quillane.test", QByteArray(1, '\x01')));
    EXPECT_TRUE(FileMarks::has(path, "user.quillane.test"));
    // An empty value is still a mark, so has() must not judge by the length or truth of what is
    // stored.
    ASSERT_TRUE(FileMarks::set(path, "user.quillane.empty", QByteArray()));
    EXPECT_TRUE(FileMarks::has(path, "user.quillane.empty"));
    EXPECT_FALSE(FileMarks::has(path, "user.quillane.other"));
}

// Where attributes cannot be kept the answer is simply no.
TEST(FileMarks, RefusalsAnswerFalse) {
    const QString missing = test::TempHome::current().path() + "/missing.png";
    EXPECT_FALSE(FileMarks::set(missing, "user.quillane.test", "1"));
    EXPECT_FALSE(FileMarks::has(missing, "user.quillane.test"));
    // procfs keeps no user attributes.
    EXPECT_FALSE(FileMarks::set("/proc/self/comm", "user.quillane.test", "1"));
    // A refused set() leaves nothing behind for has() to find.
    EXPECT_FALSE(FileMarks::has("/proc/self/comm", "user.quillane.test"));
}

// The microphone probe's ask step: it asks and tries a recording, and reports both, but the
// program's own record of having asked stays as it was.
#include "notes/MicrophonePermission.h"
#include "platform/Defaults.h"
#include "probes/MicrophoneProbe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(MicrophoneProbe, the_ask_step_appends_two_lines_and_leaves_the_asked_mark_as_it_was) {
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("mic.txt"));
    const QString asked = MicrophonePermission::askedKey;
    for (const std::optional<bool> before : {std::optional<bool>(), std::optional(false)}) {
        if (before)
            Defaults::shared().set(asked, *before);
        else
            Defaults::shared().remove(asked);
        QFile::remove(report);
        MicrophoneProbe::ask(report);
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("mic probe: request granted="))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("mic probe: recorder "))) << lines[1].toStdString();
        EXPECT_EQ(Defaults::shared().contains(asked), before.has_value());
        if (before)
            EXPECT_EQ(Defaults::shared().boolValue(asked, true), *before);
    }
}

} // namespace
} // namespace quillane

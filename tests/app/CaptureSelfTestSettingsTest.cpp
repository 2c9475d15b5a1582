#include "app/RunningApp.h"
#include "probes/PrivateSettings.h"
#include "support/X11Peer.h"
#include "support/ChildSignal.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>

using namespace quillane;
using namespace quillane::test;

// The capture self-test stopped half-way by a signal: the user's stored settings stay as they
// were, byte for byte, whatever the checks had changed in their copy.

namespace {

// Settings a check would change: the last capture, the translation targets and the
// presentation (of a program that has taken over its former settings long ago).
const QByteArray storedSettings =
    R"({"welcomed": true, "migratedFromBundleID": true, "lastCapture": {"@data": "eyJraW5kIjoiYXJlYSJ9"},)"
    R"( "translationTarget": "en", "translationTargets": ["en", "zh-Hant"],)"
    R"( "translationPresentation": "inPlace"})";

struct StopCase {
    const char* name;
    int signalNumber;
    // Whether the run can still remove its private folder on the way out.
    bool folderRemoved;
};

const StopCase cases[] = {
    {"killed", SIGKILL, false},
    {"terminated", SIGTERM, true},
    {"interrupted", SIGINT, true},
};

QStringList privateFolders(const QString& runtime) {
    return QDir(runtime).entryList({QLatin1String(PrivateSettings::folderPrefix) + u'*'},
                                   QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

class CaptureSelfTestStopped : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override { requireDisplay(); }
};

} // namespace

TEST_P(CaptureSelfTestStopped, LeavesTheStoredSettingsAsTheyWere) {
    const StopCase& c = GetParam();
    RunningApp app(QStringLiteral("selftest-") + c.name, storedSettings);
    const QString settingsFile = app.configHome() + "/Quillane/Quillane.conf";
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    app.start({"QUILLANE_CAPTURE_SELFTEST=" + app.home() + "/report.txt",
               "XDG_RUNTIME_DIR=" + runtime.path()});
    // Mid-way: the run is working on its copy.
    const bool copying = QTest::qWaitFor(
        [&] {
            const QStringList folders = privateFolders(runtime.path());
            return !folders.isEmpty() &&
                   QFile::exists(runtime.path() + u'/' + folders.first() + "/Quillane.conf");
        },
        60000);
    ASSERT_TRUE(copying) << "the self-test never made its private settings";
    ASSERT_TRUE(signalChild(app.process(), c.signalNumber)) << "the run had ended by itself";
    ASSERT_TRUE(app.process().waitForFinished(10000));
    EXPECT_EQ(app.process().exitStatus(), QProcess::CrashExit) << "the run had ended by itself";

    EXPECT_EQ(RunningApp::readFile(settingsFile), storedSettings);
    EXPECT_FALSE(QFile::exists(app.home() + "/report.txt"));
    if (c.folderRemoved) {
        EXPECT_EQ(privateFolders(runtime.path()), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, CaptureSelfTestStopped, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureSelfTestFinished, LeavesNoPrivateFolderAndTheSettingsAsTheyWere) {
    requireDisplay();
    RunningApp app("selftest-finished", storedSettings);
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    app.start({"QUILLANE_CAPTURE_SELFTEST=" + app.home() + "/report.txt",
               "XDG_RUNTIME_DIR=" + runtime.path()});
    ASSERT_TRUE(app.process().waitForFinished(90000));
    EXPECT_EQ(app.process().exitCode(), 0);
    EXPECT_TRUE(QFile::exists(app.home() + "/report.txt"));
    EXPECT_EQ(RunningApp::readFile(app.configHome() + "/Quillane/Quillane.conf"), storedSettings);
    EXPECT_EQ(privateFolders(runtime.path()), QStringList());
}

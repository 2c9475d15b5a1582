// The settings window renderer run as its own process: the page drawn, the flip of a shared
// setting seen by the page and then undone, and names it does not know.
#include "app/RunningApp.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace quillane::test {
namespace {

struct Printed {
    QStringList lines;
    // Stays -1 until run() has waited for the process and read its real code.
    int exitCode = -1;
};

class SettingsRendererRun : public ::testing::Test {
protected:
    // Starts the program in a fresh RunningApp home holding `settings`, waits for it to end and
    // returns what it printed. Replacing `app` also changes what shot() and stored() refer to, so
    // both describe the latest run.
    Printed run(const QString& caseName, const QStringList& variables, const QByteArray& settings = R"({"welcomed": true})") {
        app = std::make_unique<RunningApp>("settings-" + caseName, settings);
        QProcessEnvironment environment = app->environment();
        // Variables inherited from the shell that runs the tests are dropped, so the program sees
        // just the ones set below.
        for (const QString& key : environment.keys())
            if (key.startsWith("QUILLANE_"))
                environment.remove(key);
        // Set before the caller's variables, so a test can replace the path by passing the same
        // name.
        environment.insert("QUILLANE_SETTINGS_SHOT", shot());
        // Splits at the first equals sign only: "A=b=c" sets A to "b=c".
        for (const QString& pair : variables)
            environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
        QProcess& process = app->process();
        process.setProcessEnvironment(environment);
        process.start(QUILLANE_EXECUTABLE, {});
        EXPECT_TRUE(process.waitForFinished(30000));
        Printed printed;
        printed.exitCode = process.exitCode();
        // Empty lines are skipped, so the line counts in the tests are counts of lines with text.
        printed.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return printed;
    }
    QString shot() const { return app ? app->home() + "/settings.png" : QString(); }
    // Reads the settings file from disk, so it shows what the finished process left behind; call
    // it after run().
    QJsonObject stored() const {
        QFile file(app->configHome() + "/Quillane/Quillane.conf");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    std::unique_ptr<RunningApp> app;
};

TEST_F(SettingsRendererRun, every_page_is_drawn_without_a_line) {
    for (const QString page : {"general", "invocation", "capture", "clipboard", "keeping", "privacyTransfer",
                               "permissions", "about"}) {
        app.reset();
        app = std::make_unique<RunningApp>("settings-" + page);
        const Printed printed = run(page, {"QUILLANE_SETTINGS_PAGE=" + page});
        EXPECT_EQ(printed.exitCode, 0);
        ASSERT_EQ(printed.lines, QStringList{"settings: wrote " + shot() + " (700×620, page " + page + ")"})
            << printed.lines.join('\n').toStdString();
        // Dividing by the pixel ratio compares logical size, so an image of 1400×1240 at ratio 2
        // would also pass.
        const QImage image(shot());
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(700, 620));
    }
}

TEST_F(SettingsRendererRun, an_unknown_page_or_none_draws_general) {
    // "Keeping" differs from the known page "keeping" only in its capital, so page names are
    // matched with case. The empty list leaves the variable unset.
    for (const QStringList variables : {QStringList{"QUILLANE_SETTINGS_PAGE=Keeping"}, QStringList{}}) {
        const Printed printed = run("unknown", variables);
        ASSERT_EQ(printed.lines.size(), 1) << printed.lines.join('\n').toStdString();
        EXPECT_TRUE(printed.lines[0].endsWith("(700×620, page general)")) << printed.lines[0].toStdString();
    }
}

TEST_F(SettingsRendererRun, a_flip_is_printed_and_the_shared_settings_are_put_back) {
    const struct {
        const char* flip;
        QByteArray settings;
    } cases[] = {
        {"peek", R"({"welcomed": true, "quietHang": true})"},
        {"peek", R"({"welcomed": true})"},
        {"formatted", R"({"welcomed": true, "copyWithFormatting": false})"},
        {"inbox", R"({"welcomed": true})"},
    };
    // The cases start from a stored true, a stored false and missing keys, since putting back
    // means something different for each.
    for (const auto& c : cases) {
        const Printed printed = run(c.flip, {"QUILLANE_SETTINGS_PAGE=capture", QString("QUILLANE_SETTINGS_FLIP=") + c.flip},
                                    c.settings);
        ASSERT_EQ(printed.lines.size(), 2) << printed.lines.join('\n').toStdString();
        EXPECT_EQ(printed.lines[0], QString("settings: flipped ") + c.flip + " after the page had read its answers");
        const QJsonObject before = QJsonDocument::fromJson(c.settings).object();
        const QJsonObject after = stored();
        // A missing key reads as undefined, which differs from false, so a key that was absent
        // before must be absent again. Checking all three keys also catches a flip that changes a
        // neighbour's setting.
        for (const char* key : {"quietHang", "copyWithFormatting", "screenshotInboxEnabled"})
            EXPECT_EQ(after.value(key), before.value(key)) << c.flip << " " << key;
    }
    const Printed unknown = run("nope", {"QUILLANE_SETTINGS_FLIP=sideways"});
    ASSERT_EQ(unknown.lines.size(), 2);
    EXPECT_EQ(unknown.lines[0], "settings: no such flip 'sideways'");
}

TEST_F(SettingsRendererRun, a_path_that_cannot_be_written_is_said) {
    // This replaces the path run() has already set. A folder cannot be created under /proc, so
    // saving fails, yet the exit code stays 0 and the printed line is the only sign.
    const Printed printed = run("unwritable", {"QUILLANE_SETTINGS_SHOT=/proc/no-such-folder/settings.png"});
    EXPECT_EQ(printed.exitCode, 0);
    ASSERT_EQ(printed.lines.size(), 1);
    EXPECT_TRUE(printed.lines[0].startsWith("settings: ")) << printed.lines[0].toStdString();
    EXPECT_FALSE(printed.lines[0].startsWith("settings: wrote"));
}

} // namespace
} // namespace quillane::test

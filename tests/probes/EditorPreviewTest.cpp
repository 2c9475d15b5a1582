/*
 * Runs the built program in its editor preview mode on pictures made on the spot, then checks the
 * lines it prints, the PNG it writes and the settings it leaves. The fixture class puts a
 * two-coloured picture and the path for the PNG in a temporary folder, and its run() adds both to
 * the variables a test passes. Both paths are read at the moment of the run, so a test aims the
 * program at another picture by assigning `picture` first. Problems show as WRONG in the printed
 * text and not in the exit code, which is why the output is searched.
 */
#include "ProbeRun.h"

#include "editor/EditorStyleStore.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillane::test {
namespace {

// The program's own report on the real editor, run off screen on an 800 × 600 fixture: the
// upper half blue, the lower half red.
class EditorPreviewRun : public ::testing::Test {
protected:
    // Runs before each test, so each has a folder and a picture of its own. A fatal failure here
    // keeps the test body from running without its picture.
    void SetUp() override {
        QImage fixture(800, 600, QImage::Format_RGB32);
        fixture.fill(Qt::red);
        QPainter(&fixture).fillRect(0, 0, 800, 300, Qt::blue);
        picture = dir.filePath("fixture.png");
        ASSERT_TRUE(fixture.save(picture));
        shot = dir.filePath("shot.png");
    }
    // The list is taken by value, so the additions stay out of the caller's list. The PNG's path
    // is added only if the test has not set one.
    ProbeRun run(QStringList variables) {
        variables << "QUILLANE_EDITOR_PREVIEW=" + picture;
        if (!variables.join('\n').contains("QUILLANE_EDITOR_SHOT="))
            variables << "QUILLANE_EDITOR_SHOT=" + shot;
        return ProbeRun::run(variables);
    }
    // Removes the folder with everything in it when the test ends, so each file a test makes goes
    // in here.
    QTemporaryDir dir;
    QString picture;
    QString shot;
};

TEST_F(EditorPreviewRun, each_variable_set_prints_its_lines_ok) {
    struct Case {
        const char* name;
        QStringList variables;
        QStringList lines;
        QSize size = {980, 700};
    };
    const Case cases[] = {
        {"crop drills", {"QUILLANE_EDITOR_PREVIEW_DRILL=1"},
         {QString::fromUtf8("crop adjust: V kept 200×140@60,60 → 200×140@60,60 → 240×170@60,30 → 240×170@80,40, grip + move, esc cleared ok"),
          QString::fromUtf8("drill: 800×600 → drag 800×600 → one click 800×600 → double click 200×140"),
          "drill: double-click crops, single click does not"}},
        {"placement, hints, zoom and the drawer", {"QUILLANE_EDITOR_PREVIEW_PLACE=", "QUILLANE_EDITOR_PREVIEW_HINTS=", "QUILLANE_EDITOR_PREVIEW_ZOOMDRILL="},
         {"place: the window opens under the strip and on the screen", "hints: the switch reaches a window that is already open",
          "hints: all 12 on one line (spread 0.0 pt)", "drawer: follows the tool, and folds on a second press",
          "preview: everything fits", "bars: three, tightest gap", "zoom: the transform agrees with the drawing at both scales",
          "zoom: the keys answer", "zoom menu: Screen Actual Size", "pan: the hand moves the picture and draws nothing"}},
        {"italic, slider and ink drills",
         {"QUILLANE_EDITOR_PREVIEW_ITALIC=", "QUILLANE_EDITOR_PREVIEW_SLIDER=", "QUILLANE_EDITOR_PREVIEW_INK="},
         {"italic: the press reaches the style, and the caret follows it", "slider: the caption follows the knob, not the mouse-up",
          "slider: nothing written to the style file mid-drag (still 6.0)", "slider: letting go writes it once (12)",
          "ink: a colour chosen while a mark is in hand is the next mark's too", "ink: a dot takes the same road as the well"}},
        {"eye with the check", {"QUILLANE_EDITOR_PREVIEW_EYE=40,30", "QUILLANE_EDITOR_PREVIEW_CHECK=" + QString()},
         {"tag size preset: I opens at ", "tag pick: I click ", "eye: hover #FF0000, click → 1 tag (#FF0000), undo → 0, redo → 1 ok", "eye: dragged tag #FF0000 → #0000FF, matches the pixel it points at ok",
          QString::fromUtf8("tag size slider: Size 1.0× → Size 2.0×, drawer open, pill 148→296, undo → 148 ok"),
          QString::fromUtf8("check: same file twice → 1 window(s); then a second file → 2 window(s)"),
          "check: wrote width 17, read back 17.0"}},
        {"dark, no hints, faded, a crop frame, a width",
         {"QUILLANE_EDITOR_PREVIEW_DARK=", "QUILLANE_EDITOR_PREVIEW_NOHINTS=", "QUILLANE_EDITOR_PREVIEW_FADE=",
          "QUILLANE_EDITOR_PREVIEW_CROPVISUAL=", "QUILLANE_EDITOR_PREVIEW_WIDTH=1100"},
         {QString::fromUtf8("1100×700, title \"fixture.png  ·  800 × 600\")")},
         {1100, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList variables = c.variables;
        // The second picture must exist before the run. The check variable stands in the table
        // with an empty value and gets this path in the loop below, in a copy, since the table is
        // const.
        QImage(20, 20, QImage::Format_RGB32).save(dir.filePath("second.png"));
        for (QString& v : variables)
            if (v == "QUILLANE_EDITOR_PREVIEW_CHECK=")
                v += dir.filePath("second.png");
        const ProbeRun result = run(variables);
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(result.printed.contains("preview: wrote " + shot)) << result.printed.toStdString();
        for (const QString& line : c.lines)
            EXPECT_TRUE(result.printed.contains(line)) << line.toStdString() << "\n" << result.printed.toStdString();
        // A separate check, because a run that reports WRONG can still exit with 0.
        EXPECT_FALSE(result.printed.contains("WRONG")) << result.printed.toStdString();
        // The colour and tag reports run on every run, after the picture is written.
        EXPECT_TRUE(result.printed.contains("\npreview: everything fits\n"));
        EXPECT_TRUE(result.printed.contains("\nbars: three, tightest gap "));
        // Anchored at the start of a line and ending in a colon and a space, so "tag size: " does
        // not pick up "tag size preset: " or "tag size slider: ". Exactly one line must be left
        // before its ending is looked at.
        for (const char* report : {"colour: ", "crop pixels: ", "neighbourhood: ", "colour tag: ", "tag scale: ", "tag size: "}) {
            const QStringList lines = result.printed.split('\n').filter(QRegularExpression("^" + QRegularExpression::escape(report)));
            ASSERT_EQ(lines.size(), 1) << report;
            EXPECT_TRUE(lines[0].endsWith(" ok")) << lines[0].toStdString();
        }
        EXPECT_EQ(QImage(shot).size(), c.size);
    }
}

TEST_F(EditorPreviewRun, wrong_paths_are_reported_and_the_run_goes_on) {
    // The space after the comma makes the value malformed; the message repeats it as given, and
    // the picture is still written.
    const ProbeRun malformed = run({"QUILLANE_EDITOR_PREVIEW_EYE=40, 30"});
    EXPECT_TRUE(malformed.printed.contains(QString::fromUtf8("eye: WRONG — expected two picture coordinates, got 40, 30")));
    EXPECT_TRUE(malformed.printed.contains("preview: wrote"));

    // run() reads this member, so the next run gets a path with no file behind it. The message
    // names only the file, without its folder.
    picture = dir.filePath("missing.png");
    const ProbeRun unreadable = run({});
    EXPECT_EQ(unreadable.exitCode, 0);
    EXPECT_TRUE(unreadable.printed.contains(QString::fromUtf8("preview: WRONG — This picture could not be opened: missing.png")));
}

TEST_F(EditorPreviewRun, small_and_uniform_pictures_take_the_wrong_paths) {
    struct Case {
        const char* name;
        QSize size;
        bool uniform;
        QString variable;
        QString line;
    };
    // Each picture defeats one step: too narrow to aim at, too small for the eye's test pixel, or
    // one colour throughout. The point 10,10 lies inside the 120×300 picture, so the second line
    // is about the report's own test pixel.
    const Case cases[] = {
        {"too small to aim the zoom drill at", {20, 500}, false, "QUILLANE_EDITOR_PREVIEW_ZOOMDRILL=",
         QString::fromUtf8("zoom: the picture is 20×500, too small to aim at")},
        {"the eye's test pixel outside the picture", {120, 300}, false, "QUILLANE_EDITOR_PREVIEW_EYE=10,10",
         QString::fromUtf8("eye: WRONG — the test pixel is outside the picture")},
        {"nothing of another colour to drag onto", {800, 800}, true, "QUILLANE_EDITOR_PREVIEW_EYE=10,10",
         QString::fromUtf8("eye: WRONG — no pixel of a different colour to drag onto")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::red);
        if (!c.uniform)
            QPainter(&image).fillRect(0, 0, c.size.width(), c.size.height() / 2, Qt::blue);
        // The size is part of the name, as in 20x500.png, so each case opens a file of its own.
        picture = dir.filePath(QStringLiteral("%1x%2.png").arg(c.size.width()).arg(c.size.height()));
        ASSERT_TRUE(image.save(picture));
        const ProbeRun result = run({c.variable});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.printed.contains(c.line)) << result.printed.toStdString();
    }
}

TEST_F(EditorPreviewRun, the_png_replaces_a_link_at_its_path_and_is_private) {
    const QString target = dir.filePath("elsewhere.txt");
    {
        // The inner block closes the file, which puts its text on disk before the program starts.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // A plain write to `shot` would follow the link and overwrite the text. The link must be gone,
    // the text intact and the new file open to its owner alone.
    ASSERT_TRUE(QFile::link(target, shot));
    const ProbeRun result = run({});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(QFileInfo(shot).isSymLink());
    EXPECT_EQ(ProbeRun::read(target), "keep me");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(shot).constData(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Without a path of its own the PNG goes to a private folder of the runtime folder.
    const QString runtime = dir.filePath("runtime");
    QDir().mkpath(runtime);
    // Called directly, because the fixture's run() would add a path for the PNG. The folder it
    // falls back to must be closed to other users as well.
    const ProbeRun defaulted = ProbeRun::run({"QUILLANE_EDITOR_PREVIEW=" + picture, "XDG_RUNTIME_DIR=" + runtime});
    EXPECT_TRUE(defaulted.printed.contains("preview: wrote " + runtime + "/Quillane/editor-preview.png"));
    ASSERT_EQ(::stat(QFile::encodeName(runtime + "/Quillane").constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The check writes a width and reads it back, which must work although the stored style cannot be
// parsed, and must not replace those bytes.
TEST_F(EditorPreviewRun, an_unreadable_stored_style_survives_the_editor_check) {
    const QString config = dir.filePath("config");
    QDir().mkpath(config + "/Quillane");
    {
        // Filled and synced in a block of its own, so the settings are on disk before the program
        // looks for them under XDG_CONFIG_HOME.
        Defaults store(config + "/Quillane/Quillane.conf");
        store.set(EditorStyleStore::key, QByteArray("{not json"));
        store.set("editorShortcutHints", false);
        store.sync();
    }
    QImage(20, 20, QImage::Format_RGB32).save(dir.filePath("second.png"));
    const ProbeRun result = run({"XDG_CONFIG_HOME=" + config, "QUILLANE_EDITOR_PREVIEW_EYE=40,30",
                                 "QUILLANE_EDITOR_PREVIEW_CHECK=" + dir.filePath("second.png"),
                                 "QUILLANE_EDITOR_PREVIEW_NOHINTS="});
    EXPECT_TRUE(result.printed.contains("check: wrote width 17, read back 17.0")) << result.printed.toStdString();
    // Opened after the run, to see what the file holds now and not what the first object
    // remembered.
    Defaults after(config + "/Quillane/Quillane.conf");
    EXPECT_EQ(after.data(EditorStyleStore::key), std::optional<QByteArray>("{not json"));
    EXPECT_EQ(after.value("editorShortcutHints"), QVariant(false));
}

} // namespace
} // namespace quillane::test

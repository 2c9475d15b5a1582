// The three translation self-tests as the built program runs them: the translator installed
// here, in-place translation of a picture file, and the remote engine with its keychain item.
#include "PrintQt.h"
#include "ChatServer.h"
#include "PrivateKeyring.h"
#include "ProbeRun.h"
#include "platform/Defaults.h"
#include "translation/KeyVault.h"
#include "translation/TranslationAPI.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillane {
namespace {

using test::ChatServer;
using test::PrivateKeyring;
using test::ProbeRun;

// The report's lines with every "<digits> ms" written as "N ms".
QStringList timeless(const QString& report) {
    QString text = report;
    // Durations differ from run to run, so they are levelled before whole lines are compared. The
    // word boundaries make the pattern take a complete number: "in 35 ms" turns into "in N ms",
    // while "900x420" is left alone.
    text.replace(QRegularExpression(QStringLiteral("\\b\\d+ ms\\b")), QStringLiteral("N ms"));
    return text.split(u'\n');
}

TEST(TranslateProbe, reports_the_pairs_a_session_and_the_pack_that_cannot_be_fetched) {
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("translate.txt"));
    const ProbeRun run = ProbeRun::run({QStringLiteral("QUILLANE_TRANSLATE_PROBE=") + report});
    // The exit code stays 0 although preparing and translating both fail. The program reports such
    // failures in its lines, so the code says no more than that the run came to its end.
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList wanted{
        "translate probe:",
        "en → zh-Hans: unsupported",
        "zh-Hans → en: unsupported",
        "session arrived after N ms (source en-Latn-US, target zh-Hans-CN)",
        "not installed — asking the system for the pack",
        "prepare failed: No translator for en → zh-Hans is installed, and none can be fetched "
        "from here",
        "translate failed: No translator for en → zh-Hans is installed",
    };
    EXPECT_EQ(timeless(ProbeRun::read(report)), wanted);
    // The printed report ends with a line break that the file does not have. Without cutting it
    // off, the split would add an empty last line and the lists would differ.
    EXPECT_EQ(timeless(run.printed.chopped(1)), wanted);
}

// A page of two English paragraphs far apart, large enough to read.
QString writePage(const QString& path) {
    QImage page(900, 420, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text equally large whatever resolution the platform reports; a
    // size in points would not.
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    // The baselines are 250 pixels apart, far more than one line of 30-pixel text. The tests below
    // count on the page being read as two blocks, in this order.
    painter.drawText(QPointF(40, 80), QStringLiteral("The house is big."));
    painter.drawText(QPointF(40, 330), QStringLiteral("Good morning."));
    painter.end();
    page.save(path);
    return path;
}

class InPlaceProbeRun : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so a keyring that did not start
    // is reported here and not as a puzzling difference in some report. The picture must exist
    // before the program is launched, and the other two are just paths that the program writes to.
    void SetUp() override {
        picture = writePage(dir.filePath(QStringLiteral("page.png")));
        out = dir.filePath(QStringLiteral("out.png"));
        report = dir.filePath(QStringLiteral("inplace.txt"));
        // No stored key: the remote engine is out of the way.
        ASSERT_EQ(PrivateKeyring::shared().failure(), QString());
        ASSERT_TRUE(KeyVault::write(QString()));
    }
    // Paths are taken from the members at the time of the call, so a test may point `picture`
    // elsewhere first. Variables in `more` come last and win over the ones set here, as a later
    // insert replaces an earlier one. The exit code is checked with EXPECT because a fatal
    // assertion cannot stand in a function that returns a value.
    QStringList lines(const QStringList& more = {}) {
        const ProbeRun run = ProbeRun::run(QStringList{"QUILLANE_INPLACE_PROBE=" + report,
                                                       "QUILLANE_INPLACE_IMAGE=" + picture,
                                                       "QUILLANE_INPLACE_OUT=" + out} +
                                           more);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return timeless(ProbeRun::read(report));
    }

    // googletest builds a new fixture for each test, so every test starts with an empty folder,
    // and the folder goes when the test ends.
    QTemporaryDir dir;
    QString picture, out, report;
};

TEST_F(InPlaceProbeRun, a_fixed_answer_for_every_block_is_painted_and_written) {
    Defaults::shared().set(QStringLiteral("translationTarget"), QStringLiteral("zh-Hans"));
    // The program is a separate process and cannot see values held in memory here. The target
    // language has to be stored before the launch.
    Defaults::shared().sync();
    const QStringList got = lines({"QUILLANE_INPLACE_ANSWER=Hola"});
    // Guards the indexes used below, the highest of which is 11, and shows the whole report when
    // lines are missing.
    ASSERT_GE(got.size(), 12) << got.join(u'\n').toStdString();
    EXPECT_EQ(got[0], "in-place probe:");
    EXPECT_EQ(got[1], "blocks 2 from 900x420");
    EXPECT_EQ(got[2], "into zh-Hans — 简体中文");
    EXPECT_EQ(got[3], "engine system");
    EXPECT_EQ(got[4], "batch 2 in N ms");
    EXPECT_EQ(got[5], "answered 2/2");
    EXPECT_TRUE(got[6].startsWith("pair 0 box ")) << got[6].toStdString();
    // The numbers of the box depend on what the recogniser measured, so just the start and the end
    // of the line are pinned.
    EXPECT_TRUE(got[6].endsWith(" «The house is big.» → «Hola»")) << got[6].toStdString();
    EXPECT_TRUE(got[7].endsWith(" «Good morning.» → «Hola»")) << got[7].toStdString();
    EXPECT_TRUE(got[8].startsWith("block 0 ")) << got[8].toStdString();
    EXPECT_TRUE(got[9].startsWith("block 1 ")) << got[9].toStdString();
    EXPECT_EQ(got[10], "render 900x420");
    EXPECT_EQ(got[11], "wrote " + out);
    EXPECT_EQ(got.last(), "first: Hola");
    const QImage written(out);
    EXPECT_EQ(written.size(), QSize(900, 420));
    // The result may show private content, so neither the group nor others may read it.
    EXPECT_EQ(QFileInfo(out).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(InPlaceProbeRun, the_translator_installed_here_translates_the_blocks) {
    Defaults::shared().set(QStringLiteral("translationTarget"), QStringLiteral("es"));
    Defaults::shared().sync();
    // No fixed answer is given this time, so the texts come from the translator itself. The second
    // one is checked by its first word, which leaves the rest of the greeting open.
    const QStringList got = lines();
    ASSERT_GE(got.size(), 8) << got.join(u'\n').toStdString();
    EXPECT_EQ(got[2], "into es — Español");
    EXPECT_EQ(got[3], "engine system");
    EXPECT_EQ(got[5], "answered 2/2");
    EXPECT_TRUE(got[6].contains("→ «La casa es grande.»")) << got[6].toStdString();
    EXPECT_TRUE(got[7].contains("→ «Buenos")) << got[7].toStdString();
}

TEST_F(InPlaceProbeRun, an_empty_answer_leaves_every_block_in_the_original) {
    // The variable is set but empty, which differs from not setting it: the empty text counts as
    // the answer, and no translator steps in. Both blocks then stay untranslated, nothing is
    // painted for them, and the last line has no text after its label.
    const QStringList got = lines({"QUILLANE_INPLACE_ANSWER="});
    ASSERT_GE(got.size(), 6);
    EXPECT_EQ(got[5], "answered 0/2 — 2 left in the original");
    EXPECT_FALSE(got.join(u'\n').contains("block 0 "));
    EXPECT_EQ(got.last(), "first: ");
}

TEST_F(InPlaceProbeRun, a_missing_picture_is_the_only_line) {
    picture = dir.filePath(QStringLiteral("none.png"));
    // The whole report is compared, so a line about blocks, engine or output after the missing
    // picture would fail. The brackets around the list keep the macro from splitting it at its
    // comma.
    EXPECT_EQ(lines({"QUILLANE_INPLACE_ANSWER=x"}),
              (QStringList{"in-place probe:", "no image at " + picture}));
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(InPlaceProbeRun, a_link_planted_at_the_output_is_replaced_not_followed) {
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    // The output path now leads to the victim. A program that simply opened the path for writing
    // would go through the link and overwrite the other file.
    ASSERT_TRUE(QFile::link(victim, out));
    const QStringList got = lines({"QUILLANE_INPLACE_ANSWER=Hola"});
    EXPECT_TRUE(got.contains("wrote " + out));
    EXPECT_EQ(ProbeRun::read(victim), QStringLiteral("kept"));
    // The kept text shows that the link was not followed; these two checks show that a real
    // picture now stands in its place.
    EXPECT_FALSE(QFileInfo(out).isSymLink());
    EXPECT_FALSE(QImage(out).isNull());
}

TEST_F(InPlaceProbeRun, without_paths_it_works_in_the_runtime_folder) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writePage(runtime.filePath(QStringLiteral("quillane-b-original.png")));
    // The two path variables are removed from the inherited environment, so that a developer's own
    // values cannot supply the paths. The runtime folder is passed to the launched program alone,
    // and this process keeps its own.
    const ProbeRun run = ProbeRun::run({"QUILLANE_INPLACE_PROBE=" + report,
                                        "QUILLANE_INPLACE_ANSWER=Hola",
                                        "XDG_RUNTIME_DIR=" + runtime.path()},
                                       {"QUILLANE_INPLACE_IMAGE", "QUILLANE_INPLACE_OUT"});
    // With no paths given, the program must find the page under its fixed name in that folder and
    // leave the result beside it.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(ProbeRun::read(report).contains(
        "wrote " + runtime.filePath(QStringLiteral("quillane-inplace.png"))));
    EXPECT_TRUE(QFile::exists(runtime.filePath(QStringLiteral("quillane-inplace.png"))));
}

// Sets the stage for the remote engine: a private keyring already holding a user's key, a local
// chat server, and settings that lead to it. Tests launch the program through `run`, then compare
// its report, what the server received and what the keyring holds afterwards. The user's key is
// there from the start so that a run which loses or replaces it is noticed.
class TranslateAPIProbeRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PrivateKeyring::shared().failure(), QString());
        ASSERT_TRUE(KeyVault::write(usersKey));
        ASSERT_TRUE(server.isListening());
        Defaults::shared().set(TranslationAPI::endpointKey, server.url());
        Defaults::shared().set(TranslationAPI::modelKey, QStringLiteral("test-model"));
        Defaults::shared().sync();
    }
    // The launched program finds its keyring through the bus address in its environment, so the
    // default keeps it on the private one. After the run both keys are looked for in the printed
    // text, the error text and the report, which makes the rule that no key is shown part of every
    // test here.
    ProbeRun run(const QStringList& more, const QString& bus = PrivateKeyring::shared().address()) {
        const ProbeRun done = ProbeRun::run(
            QStringList{"QUILLANE_TRANSLATE_API_PROBE=" + report, "DBUS_SESSION_BUS_ADDRESS=" + bus} +
            more);
        EXPECT_EQ(done.exitCode, 0) << done.errors.toStdString();
        for (const QString& key : {usersKey, handed})
            for (const QString& text : {done.printed, done.errors, ProbeRun::read(report)})
                EXPECT_FALSE(text.contains(key)) << "a key was shown";
        EXPECT_FALSE(done.printed.contains(QStringLiteral("probe-")));
        return done;
    }

    const QString usersKey = QStringLiteral("users-own-key");
    const QString handed = QStringLiteral("handed-in-key");
    ChatServer server;
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("api.txt"));
};

TEST_F(TranslateAPIProbeRun, without_a_key_only_the_keychain_is_tried) {
    run({}, PrivateKeyring::shared().address());
    EXPECT_EQ(ProbeRun::read(report),
              QStringLiteral("translate api probe:\n"
                             "keychain write then read: ok\n"
                             "previous key restored: yes\n"
                             "no QUILLANE_TRANSLATE_KEY given — the address was not asked"));
    // Counts connections, not requests, so that even opening a line to the server without asking
    // anything would fail.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(KeyVault::read(), usersKey);
    // The user's item is unchanged and the separate self-test item is empty, so the trial write
    // has cleaned up after itself.
    EXPECT_EQ(KeyVault::read(QStringLiteral("apiKey-selftest")), std::nullopt);
}

TEST_F(TranslateAPIProbeRun, a_handed_in_key_is_tried_in_memory_and_the_users_key_stays) {
    // The answer must be waiting before the launch, because `run` returns only after the program
    // has ended. The server can still reply meanwhile, as ProbeRun keeps this process's event loop
    // turning.
    server.enqueue(ChatServer::chat(QStringLiteral("这条线是事物休息的地方。")));
    run({"QUILLANE_TRANSLATE_KEY=" + handed});
    const QStringList got = timeless(ProbeRun::read(report));
    EXPECT_EQ(got, (QStringList{"translate api probe:", "keychain write then read: ok",
                                "previous key restored: yes", "model test-model",
                                "address " + server.url(),
                                "test: ok · test-model · N ms · 这条线是事物休息的地方。"}));
    ASSERT_EQ(server.requests().size(), 1);
    // The handed-in key is what goes out to the server, and the next check shows that it did not
    // replace the stored one on the way.
    EXPECT_EQ(server.requests().first().headers.value("authorization"), "Bearer " + handed.toUtf8());
    EXPECT_EQ(KeyVault::read(), usersKey);
}

TEST_F(TranslateAPIProbeRun, keep_leaves_the_handed_in_key_in_the_users_item) {
    server.enqueue({401, R"({"message":"invalid key"})"});
    // The key is wrapped in spaces and must be stored without them, as the last check compares it
    // with the bare key. The second variable is set to nothing: its presence is enough to ask for
    // keeping.
    run({"QUILLANE_TRANSLATE_KEY= " + handed + " ", "QUILLANE_TRANSLATE_KEEP="});
    const QStringList got = ProbeRun::read(report).split(u'\n');
    // The first five lines are the title, the two keychain lines, the model and the address. The
    // key is kept even though the server refused it, so keeping does not depend on the test's
    // result.
    EXPECT_EQ(got.mid(5), (QStringList{"test: failed · Key refused: invalid key",
                                       "key left in the keychain: yes"}));
    EXPECT_EQ(KeyVault::read(), handed);
}

TEST_F(TranslateAPIProbeRun, a_missing_or_silent_keyring_reads_as_nothing_and_ends) {
    // Each round starts its own bus, one without a keyring and one whose keyring does not answer.
    // The second shows that waiting for a reply has an end: ProbeRun gives up after 90 seconds,
    // and the exit code check in `run` would then fail.
    for (const auto keeper : {PrivateKeyring::Keeper::nobody, PrivateKeyring::Keeper::silent}) {
        PrivateKeyring bus(keeper);
        ASSERT_EQ(bus.failure(), QString());
        run({}, bus.address());
        EXPECT_EQ(ProbeRun::read(report),
                  QStringLiteral("translate api probe:\n"
                                 "keychain write then read: FAILED — got nothing\n"
                                 "previous key restored: yes\n"
                                 "no QUILLANE_TRANSLATE_KEY given — the address was not asked"));
    }
    // This read goes through the shared private keyring, which the launched program was not
    // pointed to, so the user's key must still be there after both rounds.
    EXPECT_EQ(KeyVault::read(), usersKey);
}

} // namespace
} // namespace quillane

// The watcher on the real X11 clipboard: a second X client (or xclip) copies, the watcher
// reads it, and what it hangs or skips is checked.
#include "ClipboardTestSupport.h"

#include "intake/ClipboardPicture.h"
#include "intake/ClipboardWatcher.h"
#include "intake/Inbox.h"
#include "platform/ActiveWindow.h"
#include "platform/Defaults.h"
#include "platform/Pasteboard.h"
#include "support/X11Peer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QImageReader>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::Hung;
using quillane::test::waitUntil;

namespace {

class ClipboardWatcherOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_TRUE(peer.isConnected());
        watcher = makeWatcher();
        watcher->start();
    }

    std::unique_ptr<ClipboardWatcher> makeWatcher() {
        auto made = std::make_unique<ClipboardWatcher>(
            [this](const Payload& payload, const Origin& origin,
                   const std::optional<RichText>& rich) { hung.append({payload, origin, rich}); });
        QObject::connect(made.get(), &ClipboardWatcher::looked, &context,
                         [this](qint64 count) { lookedAt = std::max(lookedAt, count); });
        return made;
    }

    // Another client copies; true once the watcher has looked at that very change, not at one
    // still on its way from before the copy (what the last test's process left on the display).
    bool copied(const test::X11Peer::Targets& targets) {
        const QSet<QString> offered = typesOf(targets);
        std::optional<qint64> copyCount;
        const QMetaObject::Connection seen = QObject::connect(
            &pasteboard, &Pasteboard::changed, &context, [&](const ClipboardContents& contents) {
                if (contents.hasOwner && !contents.ours &&
                    QSet<QString>(contents.types.begin(), contents.types.end()) == offered)
                    copyCount = contents.count;
            });
        const bool looked =
            peer.ownClipboard(targets) && waitUntil([&] { return copyCount && lookedAt >= *copyCount; });
        QObject::disconnect(seen);
        return looked;
    }

    static QSet<QString> typesOf(const test::X11Peer::Targets& targets) {
        QSet<QString> types;
        for (const auto& target : targets)
            if (const QString type = ClipboardContents::typeForTarget(target.first); !type.isEmpty())
                types.insert(type);
        return types;
    }
    void copy(const test::X11Peer::Targets& targets) { ASSERT_TRUE(copied(targets)); }

    void copyText(const QString& text) { copy({{"UTF8_STRING", text.toUtf8()}}); }

    // Lets whatever the clipboard's thread is still handing over arrive.
    static void settle() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    const Payload::Text* onlyText() {
        return hung.size() == 1 ? hung.first().payload.asText() : nullptr;
    }

    test::X11Lock lock;
    test::X11Peer peer;
    Pasteboard& pasteboard = Pasteboard::general();
    QObject context;
    qint64 lookedAt = 0;
    std::unique_ptr<ClipboardWatcher> watcher;
    QList<Hung> hung;
    test::LogSince log;
};

} // namespace

TEST_F(ClipboardWatcherOnX11, WhatIsThereAtCreationOrRestartIsNeverHung) {
    watcher->stop();
    // Copied before this watcher existed...
    const qint64 before = pasteboard.changeCount();
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "before the app"}}));
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > before; }));
    std::unique_ptr<ClipboardWatcher> fresh = makeWatcher();
    fresh->start();
    settle();
    EXPECT_TRUE(hung.isEmpty());

    // ...or while it was stopped.
    fresh->stop();
    const qint64 whileStopped = pasteboard.changeCount();
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "while stopped"}}));
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > whileStopped; }));
    fresh->start();
    settle();
    EXPECT_TRUE(hung.isEmpty());

    // The next copy is hung as soon as it is made.
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "after"}}));
    ASSERT_TRUE(waitUntil([&] { return !hung.isEmpty(); }, 3000)) << "the change was never read";
    ASSERT_NE(hung.first().payload.asText(), nullptr);
    EXPECT_EQ(hung.first().payload.asText()->text, "after");
}

struct SkipCase {
    const char* name;
    test::X11Peer::Targets extra;
    const char* logLine; // nullptr: no log line at all
};

void PrintTo(const SkipCase& skipCase, std::ostream* out) { *out << skipCase.name; }

class ClipboardSkipRules : public ClipboardWatcherOnX11,
                           public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ClipboardSkipRules, SkipsAndSaysWhy) {
    test::X11Peer::Targets targets{{"UTF8_STRING", "hunter2"}};
    targets += GetParam().extra;
    copy(targets);
    EXPECT_TRUE(hung.isEmpty());
    const QStringList lines = log.lines();
    if (GetParam().logLine)
        EXPECT_TRUE(lines.contains(GetParam().logLine)) << lines.join("\n").toStdString();
    else
        EXPECT_TRUE(lines.filter("Pasteboard").isEmpty()) << lines.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , ClipboardSkipRules,
    ::testing::Values(
        SkipCase{"OwnWrite", {{"app.quillane.ownWrite", "1"}}, nullptr},
        SkipCase{"OwnWriteWhateverItsValue", {{"app.quillane.ownWrite", ""}}, nullptr},
        SkipCase{"Concealed",
                 {{"org.nspasteboard.ConcealedType", ""}},
                 "Pasteboard change skipped, private types: org.nspasteboard.ConcealedType"},
        SkipCase{"Transient",
                 {{"org.nspasteboard.TransientType", ""}},
                 "Pasteboard change skipped, private types: org.nspasteboard.TransientType"},
        SkipCase{"AutoGenerated",
                 {{"org.nspasteboard.AutoGeneratedType", ""}},
                 "Pasteboard change skipped, private types: org.nspasteboard.AutoGeneratedType"},
        SkipCase{"PasswordManager",
                 {{"x-kde-passwordManagerHint", "secret"}},
                 "Pasteboard change skipped, private types: x-kde-passwordManagerHint"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardWatcherOnX11, PasswordManagerHintOtherThanSecretIsHung) {
    copy({{"UTF8_STRING", "visible"}, {"x-kde-passwordManagerHint", "accepted"}});
    ASSERT_NE(onlyText(), nullptr);
    EXPECT_EQ(onlyText()->text, "visible");
}

// A program that quits takes its copy with it: nothing was copied or cleared, so the watcher
// has nothing to look at and the text log keeps quiet. An owner that offers nothing at all is
// a change with no items.
TEST_F(ClipboardWatcherOnX11, AnOwnerThatQuitsIsNoChangeButOneOfferingNothingIs) {
    QSignalSpy gone(&pasteboard, &Pasteboard::ownerGone);
    {
        test::X11Peer brief;
        const qint64 before = pasteboard.changeCount();
        ASSERT_TRUE(brief.ownClipboard({{"UTF8_STRING", "gone soon"}}));
        ASSERT_TRUE(waitUntil([&] { return lookedAt > before; }));
        hung.clear();
    }
    const qint64 looked = lookedAt;
    ASSERT_TRUE(waitUntil([&] { return gone.size() == 1; }));
    settle();
    EXPECT_FALSE(pasteboard.hasOwner());
    EXPECT_EQ(lookedAt, looked);
    EXPECT_TRUE(hung.isEmpty());
    EXPECT_FALSE(log.lines().contains("Pasteboard changed with no items, types: "));

    copy({});
    ASSERT_TRUE(pasteboard.hasOwner());
    EXPECT_TRUE(hung.isEmpty());
    EXPECT_TRUE(log.lines().contains("Pasteboard changed with no items, types: "));
}

TEST_F(ClipboardWatcherOnX11, TextIsTrimmedMarkedAsCodeAndLogged) {
    copyText("\n\n  int main() { return 0; }  \n");
    ASSERT_NE(onlyText(), nullptr);
    EXPECT_EQ(onlyText()->text, "int main() { return 0; }");
    EXPECT_TRUE(onlyText()->isCode);
    EXPECT_FALSE(hung.first().rich.has_value()) << "plain text alone has no rich form";
    EXPECT_FALSE(log.lines().filter(QRegularExpression(
                     "^Text card from .+, 24 character\\(s\\), types: .*text/plain")).isEmpty())
        << log.lines().join("\n").toStdString();
}

TEST_F(ClipboardWatcherOnX11, TextLimitCountsCharactersNotCodeUnits) {
    // 20,000 characters of two UTF-16 units each, with blank lines around them.
    QString accented;
    for (int i = 0; i < 20'000; ++i)
        accented += QStringLiteral("e\u0301");
    copyText("\n " + accented + " \n");
    ASSERT_NE(onlyText(), nullptr) << "exactly 20,000 characters must hang";
    EXPECT_EQ(onlyText()->text, accented);

    hung.clear();
    copyText(QString(20'001, 'a'));
    EXPECT_TRUE(hung.isEmpty()) << "20,001 characters must not hang";
    EXPECT_TRUE(log.lines().contains("Pasteboard changed but nothing hung: text/plain 20001B"))
        << log.lines().join("\n").toStdString();

    copyText(" \n\t \n");
    EXPECT_TRUE(hung.isEmpty()) << "blank text hangs nothing";
}

TEST_F(ClipboardWatcherOnX11, HtmlAndRtfAreKeptAsRichText) {
    copy({{"UTF8_STRING", "Bold words"},
          {"text/html", "<b>Bold</b> words"},
          {"text/rtf", "{\\rtf1 {\\b Bold} words}"}});
    ASSERT_NE(onlyText(), nullptr);
    EXPECT_EQ(onlyText()->text, "Bold words");
    ASSERT_TRUE(hung.first().rich.has_value());
    EXPECT_EQ(hung.first().rich->html, "<b>Bold</b> words");
    EXPECT_EQ(hung.first().rich->rtf, QByteArray("{\\rtf1 {\\b Bold} words}"));
}

TEST_F(ClipboardWatcherOnX11, PngIsWrittenByteForByteAsAPrivateClipboardPicture) {
    const QByteArray png = test::encoded(test::sampleImage(), "PNG");
    copy({{"image/png", png}, {"UTF8_STRING", "alt text"}});
    ASSERT_EQ(hung.size(), 1);
    const Payload::Image* image = hung.first().payload.asImage();
    ASSERT_NE(image, nullptr) << "a picture goes before its text";
    const QString path = image->url.toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), Inbox::folder());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Clipboard "));
    EXPECT_TRUE(path.endsWith(".png"));
    EXPECT_EQ(test::contentsOf(path), png);
    EXPECT_EQ(test::modeOf(path), 0600);
    EXPECT_FALSE(hung.first().rich.has_value());
}

TEST_F(ClipboardWatcherOnX11, TiffBecomesAPng) {
    copy({{"image/tiff", test::encoded(test::sampleImage(), "TIFF")}});
    ASSERT_EQ(hung.size(), 1);
    ASSERT_NE(hung.first().payload.asImage(), nullptr);
    const QString path = hung.first().payload.asImage()->url.toLocalFile();
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), test::sampleImage());
}

TEST_F(ClipboardWatcherOnX11, PicturesOfTheSameSecondDoNotOverwriteEachOther) {
    const QByteArray first = test::encoded(test::sampleImage(3, 3), "PNG");
    const QByteArray second = test::encoded(test::sampleImage(5, 5), "PNG");
    // Whatever second it is, the name it would get is taken already.
    const QString stamp = ClipboardPicture::stamp();
    test::writeFile(Inbox::folder() + "/Clipboard " + stamp + ".png", "older");

    copy({{"image/png", first}});
    copy({{"image/png", second}});
    ASSERT_EQ(hung.size(), 2);
    const QString firstPath = hung[0].payload.asImage()->url.toLocalFile();
    const QString secondPath = hung[1].payload.asImage()->url.toLocalFile();
    EXPECT_NE(firstPath, secondPath);
    EXPECT_EQ(test::contentsOf(firstPath), first);
    EXPECT_EQ(test::contentsOf(secondPath), second);
    EXPECT_EQ(test::contentsOf(Inbox::folder() + "/Clipboard " + stamp + ".png"), "older");
}

TEST_F(ClipboardWatcherOnX11, PictureThatCannotBeWrittenIsNotHung) {
    // A plain file where the pictures folder should be: nothing can be written into it.
    QDir(Inbox::folder()).removeRecursively();
    test::writeFile(Inbox::folder(), "not a folder");
    copy({{"image/png", test::encoded(test::sampleImage(), "PNG")}});
    EXPECT_TRUE(hung.isEmpty());
    QFile::remove(Inbox::folder());
}

TEST_F(ClipboardWatcherOnX11, FileListsOfBothKindsHangAsOneFileCard) {
    QTemporaryDir place;
    const QString a = place.filePath("a.txt"), b = place.filePath("b b.txt");
    test::writeFile(a, "a");
    test::writeFile(b, "b");
    const QByteArray uriA = QUrl::fromLocalFile(a).toEncoded(), uriB = QUrl::fromLocalFile(b).toEncoded();

    copy({{"text/uri-list", "# a comment\r\n" + uriB + "\r\n" + uriA + "\r\n" + uriB + "\r\n"},
          {"UTF8_STRING", uriB}});
    copy({{"x-special/gnome-copied-files", "copy\n" + uriA + "\n" + uriB}});
    ASSERT_EQ(hung.size(), 2);
    const QList<QUrl> expectedFirst{QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)};
    ASSERT_NE(hung[0].payload.asFile(), nullptr);
    EXPECT_EQ(hung[0].payload.asFile()->urls, expectedFirst) << "pasteboard order, repeats gone";
    ASSERT_NE(hung[1].payload.asFile(), nullptr);
    EXPECT_EQ(hung[1].payload.asFile()->urls,
              (QList<QUrl>{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
}

TEST_F(ClipboardWatcherOnX11, OwnPicturesComingBackAreNotHungAgain) {
    Inbox::prepare();
    const QString own = Inbox::folder() + "/Clipboard 2026-01-01 at 10.00.00.png";
    test::writeFile(own, test::encoded(test::sampleImage(), "PNG"));
    copy({{"text/uri-list", QUrl::fromLocalFile(own).toEncoded()},
          {"image/png", test::encoded(test::sampleImage(), "PNG")}});
    EXPECT_TRUE(hung.isEmpty());
    EXPECT_TRUE(log.lines().contains("Picture copy skipped: it is a card's own file coming back"));
    EXPECT_EQ(test::picturesFolderEntries(), QStringList{QFileInfo(own).fileName()})
        << "nothing new was written";
}

TEST_F(ClipboardWatcherOnX11, OriginIsTheLastOtherApplicationInFront) {
    ASSERT_TRUE(peer.openWindow("writer", "PeerWriter"));
    ASSERT_TRUE(waitUntil([] {
        const auto& front = ActiveWindow::shared().front();
        return front && front->name == "PeerWriter";
    }));
    copyText("from the writer");
    ASSERT_EQ(hung.size(), 1);
    EXPECT_EQ(hung[0].origin.app, "PeerWriter");
    EXPECT_LE(hung[0].origin.at.secsTo(QDateTime::currentDateTimeUtc()), 2);

    QWindow own;
    own.resize(100, 50);
    own.show();
    own.requestActivate();
    ASSERT_TRUE(waitUntil([&] {
        const auto& front = ActiveWindow::shared().front();
        return front && front->window == uint32_t(own.winId());
    }));
    copyText("while this app is in front");
    ASSERT_EQ(hung.size(), 2);
    EXPECT_EQ(hung[1].origin.app, "PeerWriter");
}

// A picture this program itself puts on the clipboard without the own-write marker (the
// editor's "Copy this version") is a copy like any other: it hangs as a picture card.
TEST_F(ClipboardWatcherOnX11, APictureThisProgramCopiesUnmarkedHangsAsAPicture) {
    const qint64 before = pasteboard.changeCount();
    auto* item = new QMimeData;
    item->setImageData(test::sampleImage());
    ASSERT_TRUE(pasteboard.write(item));
    ASSERT_TRUE(waitUntil([&] { return lookedAt > before; }));
    ASSERT_EQ(hung.size(), 1);
    const Payload::Image* image = hung.first().payload.asImage();
    ASSERT_NE(image, nullptr) << "an image of our own was not seen as a picture";
    EXPECT_EQ(QImage(image->url.toLocalFile()).convertToFormat(QImage::Format_RGB32), test::sampleImage());
}

// What the zoom preview shows of each kind of card, drawn and looked at pixel by pixel, and
// what it refuses to open: FIFOs and devices, HTML in outside text, unsafe links in codes.
#include "core/PayloadCard.h"
#include "lineui/CodeReading.h"
#include "lineui/FilePreview.h"
#include "lineui/ReadingText.h"
#include "lineui/SeveralFiles.h"
#include "lineui/ZoomCard.h"
#include "lineui/ZoomFiles.h"
#include "lineui/ZoomPicture.h"
#include "platform/Appearance.h"
#include "platform/OutsideText.h"

#include "support/TempHome.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTextCursor>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QFontInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillane {
namespace {

// Joins the name to the temporary home without creating or checking anything, so a case can ask
// for gone.png and get a path to a missing file. A name with a slash, such as one/a.txt, points
// into a subfolder.
QString home(const QString& name) { return test::TempHome::current().path() + QLatin1Char('/') + name; }

// Written on the first call in a home and reused afterwards. The fitting test depends on the 2:1
// shape and the plain red, so changing either moves its sample points.
QString redPicture() {
    const QString path = home(QStringLiteral("red.png"));
    if (!QFile::exists(path)) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path);
    }
    return path;
}

QString writtenFile(const QString& name, const QByteArray& bytes) {
    const QString path = home(name);
    // QFile creates files but not folders, so the parent has to exist before the open; mkpath also
    // succeeds when it is already there.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    // The local QFile closes on return and flushes its bytes, so the caller's path leads to
    // complete content.
    return path;
}

// The name ends in .png though the file is a pipe, so its suffix alone would pass it for a
// picture. Nothing here opens the writing end: a plain blocking open for reading would hang the
// test rather than fail it.
QString fifo() {
    const QString path = home(QStringLiteral("pipe.png"));
    if (!QFile::exists(path))
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

// Codes left out become nullopt, which is a different value from an empty list. The test that
// shows a card again uses this: first no codes, then a list with one.
ZoomPreview previewOf(const Payload& payload, std::optional<QStringList> codes = std::nullopt) {
    return ZoomPreview{payload, Origin{}, QPointF(), std::move(codes)};
}

QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }

// The resize comes first because the sampled points assume 640 × 440. The grabbed image may hold
// more pixels than that, so callers multiply their points by its device pixel ratio.
QImage drawn(ZoomCard& card) {
    card.resize(640, 440);
    return card.grab().toImage();
}

// Each channel is compared on its own and alpha is ignored. The tolerance is inclusive: against
// 255, a channel of 249 passes and 248 does not.
bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

struct KindCase {
    const char* name;
    Payload payload;
    ZoomCard::Content expected;
};

TEST(ZoomCard, each_kind_of_card_picks_its_content_in_order) {
    const QString text = writtenFile(QStringLiteral("notes.txt"), "plain words");
    // An image payload whose file gives no picture falls back to the one file. A file payload goes
    // by its count: none gives the empty frame, one the single file, two the list, and a picture
    // among them changes nothing.
    const KindCase cases[] = {
        {"a picture that loads", Payload::image(file(redPicture())), ZoomCard::Content::picture},
        {"a picture that is gone falls to the one file", Payload::image(file(home(QStringLiteral("gone.png")))),
         ZoomCard::Content::oneFile},
        {"a FIFO as a picture falls to the one file", Payload::image(file(fifo())), ZoomCard::Content::oneFile},
        {"/dev/zero as a picture falls to the one file", Payload::image(file(QStringLiteral("/dev/zero"))),
         ZoomCard::Content::oneFile},
        {"two files make a list", Payload::file({file(text), file(redPicture())}), ZoomCard::Content::severalFiles},
        {"one file, even a picture, is the one file", Payload::file({file(redPicture())}),
         ZoomCard::Content::oneFile},
        {"an empty file card is the empty frame", Payload::file({}), ZoomCard::Content::none},
        {"a note reads its text", Payload::note(Note{.text = QStringLiteral("- [ ] milk")}),
         ZoomCard::Content::reading},
        {"a text reads", Payload::text(QStringLiteral("hello")), ZoomCard::Content::reading},
    };
    for (const KindCase& c : cases) {
        ZoomCard card;
        card.show(previewOf(c.payload));
        EXPECT_EQ(card.content(), c.expected) << c.name;
    }
}

TEST(ZoomCard, a_picture_is_fitted_both_ways_and_centred_on_the_paper) {
    ZoomCard card;
    card.show(previewOf(Payload::image(file(redPicture()))));
    const QImage image = drawn(card);
    const qreal ratio = image.devicePixelRatio();
    // 200 × 100 grows to 640 × 320, centred: paper above and below.
    EXPECT_TRUE(near(image.pixelColor(QPoint(320, 220) * ratio), Qt::red));
    // The scale is the smaller of 640 / 200 = 3.2 and 440 / 100 = 4.4, which leaves 440 - 320 =
    // 120 points of height, 60 on each side. Red covers y from 60 to 380, so y = 70 is just inside
    // it, while 30 and 420 fall on the paper.
    EXPECT_TRUE(near(image.pixelColor(QPoint(40, 70) * ratio), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(QPoint(320, 30) * ratio), PayloadCard::paper(Appearance::isDark())));
    EXPECT_TRUE(near(image.pixelColor(QPoint(320, 420) * ratio), PayloadCard::paper(Appearance::isDark())));
    // isHidden asks about the strip itself; isVisible would also be false merely because a parent
    // is not on screen.
    EXPECT_TRUE(card.picture()->codeReading()->isHidden());
}

struct CodeCase {
    const char* name;
    QString code;
    bool isLink;
};

TEST(ZoomCard, the_first_code_shows_under_the_picture_with_the_hint_the_card_menu_answers) {
    const CodeCase cases[] = {
        {"a web link", QStringLiteral("https://example.com/a"), true},
        {"a mail link", QStringLiteral("mailto:someone@example.com"), true},
        {"a local file is no link to open", QStringLiteral("file:///etc/passwd"), false},
        {"ftp is not opened here", QStringLiteral("ftp://example.com/x"), false},
        {"plain words", QStringLiteral("Wi-Fi: kitchen"), false},
    };
    for (const CodeCase& c : cases) {
        ZoomCard card;
        // The second code must not surface: the strip's text is compared with the first one alone.
        // A file or ftp address parses as a URL too, yet has to get the copying hint.
        card.show(previewOf(Payload::image(file(redPicture())), QStringList{c.code, QStringLiteral("second")}));
        drawn(card);
        const CodeReading* strip = card.picture()->codeReading();
        EXPECT_FALSE(strip->isHidden()) << c.name;
        EXPECT_EQ(strip->text(), c.code) << c.name;
        EXPECT_EQ(strip->isLink(), c.isLink) << c.name;
        EXPECT_EQ(strip->hint(), c.isLink ? QStringLiteral("Right-click the card to open the link")
                                          : QStringLiteral("Right-click the card to copy the contents"))
            << c.name;
    }
}

TEST(ZoomCard, a_long_code_is_cut_after_four_lines_and_a_lost_picture_shows_no_strip) {
    ZoomCard card;
    card.show(previewOf(Payload::image(file(redPicture())), QStringList{QStringLiteral("1\n2\n3\n4\n5\n6")}));
    drawn(card);
    const QStringList lines = card.picture()->codeReading()->drawnLines();
    // An assertion, not an expectation, because first() and last() below need a list that is not
    // empty. Six lines go in, and the ellipsis on the fourth stands for the two that were cut.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("1"));
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));

    // The same card is used again, so the picture widget that was just in use has to be put away
    // when the new file cannot be loaded.
    card.show(previewOf(Payload::image(file(home(QStringLiteral("lost.png")))), QStringList{QStringLiteral("x")}));
    EXPECT_EQ(card.content(), ZoomCard::Content::oneFile);
    EXPECT_TRUE(card.picture()->isHidden());
}

TEST(ZoomCard, outside_text_is_shown_as_the_characters_it_holds) {
    const QString markup = QStringLiteral("<b>bold</b> & <img src=x>");
    ZoomCard card;
    card.show(previewOf(Payload::text(markup)));
    // Text taken as HTML would lose its tags here, so equality with the source shows that it was
    // set as plain characters.
    EXPECT_EQ(card.readingText()->toPlainText(), markup);
    EXPECT_FALSE(card.readingText()->isCode());
    card.show(previewOf(Payload::text(markup, true)));
    EXPECT_TRUE(card.readingText()->isCode());
    // Sizes in points are pixels on screen, whatever density the screen reports.
    EXPECT_EQ(QFontInfo(card.readingText()->font()).pixelSize(), 13);
    card.show(previewOf(Payload::note(Note{.text = QStringLiteral("Shop\n- [x] **milk**")})));
    EXPECT_EQ(card.readingText()->toPlainText(), QStringLiteral("Shop\n- [x] **milk**"));
    EXPECT_EQ(QFontInfo(card.readingText()->font()).pixelSize(), 14);
}

TEST(ZoomCard, a_file_list_names_folders_only_when_parents_differ) {
    const QString a = writtenFile(QStringLiteral("one/a.txt"), "a");
    const QString b = writtenFile(QStringLiteral("one/b.txt"), "b");
    // The parent of c.txt is also called one, so comparing the last folder name alone would find
    // no difference from a.txt; the full parent paths have to be compared.
    const QString c = writtenFile(QStringLiteral("two/one/c.txt"), "c");
    EXPECT_FALSE(SeveralFiles::foldersDiffer({file(a), file(b)}));
    EXPECT_TRUE(SeveralFiles::foldersDiffer({file(a), file(c)})) << "same folder name, different places";
    SeveralFiles list;
    list.show({file(a), file(home(QStringLiteral("missing.bin"))), file(fifo())});
    EXPECT_FALSE(list.icon(1).isNull()) << "a missing file still gets the generic icon";
    EXPECT_FALSE(list.icon(2).isNull());
}

// hasSize is checked against whether detail() holds any text, not against the text itself. The
// regular files have a detail; the missing file, the pipe, the device and the folder have none.
struct OneFileCase {
    const char* name;
    QString path;
    FilePreview::Mode expected;
    bool hasSize;
};

TEST(ZoomCard, one_file_is_previewed_by_its_kind_after_a_stat_that_opens_nothing) {
    const QString pdf = home(QStringLiteral("page.pdf"));
    {
        // The inner block ends the painter and then the writer, in reverse order of construction,
        // so the PDF is finished before a preview reads it.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("A page"));
    }
    const OneFileCase cases[] = {
        {"a picture", redPicture(), FilePreview::Mode::picture, true},
        {"a PDF", pdf, FilePreview::Mode::pdf, true},
        {"a text file", writtenFile(QStringLiteral("read.md"), "# <b>Title</b>"), FilePreview::Mode::text, true},
        {"an unknown kind", writtenFile(QStringLiteral("blob.bin"), QByteArray(3000, 'x')),
         FilePreview::Mode::summary, true},
        {"a missing file", home(QStringLiteral("absent.txt")), FilePreview::Mode::summary, false},
        {"a FIFO named like text", fifo(), FilePreview::Mode::summary, false},
        {"a device", QStringLiteral("/dev/zero"), FilePreview::Mode::summary, false},
        {"a folder", test::TempHome::current().path(), FilePreview::Mode::summary, false},
    };
    for (const OneFileCase& c : cases) {
        FilePreview preview;
        preview.show(file(c.path));
        EXPECT_EQ(preview.mode(), c.expected) << c.name;
        EXPECT_EQ(!preview.detail().isEmpty(), c.hasSize) << c.name;
    }
    FilePreview text;
    // read.md was written while the table above was being built, so this part has to stay after
    // it.
    text.show(file(home(QStringLiteral("read.md"))));
    EXPECT_EQ(text.findChild<ReadingText*>()->toPlainText(), QStringLiteral("# <b>Title</b>"));
}

TEST(ZoomCard, a_text_file_is_read_no_further_than_its_first_256_kilobytes) {
    // The letter a takes one byte, so the byte limit and the length of the decoded string are the
    // same number. With characters of several bytes the size check below would not hold.
    const QString big = writtenFile(QStringLiteral("big.log"), QByteArray(ZoomFiles::textHeadBytes + 5000, 'a'));
    const std::optional<QString> head = ZoomFiles::textHead(big);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->size(), ZoomFiles::textHeadBytes);
    // Neither source would come to an end by itself: the pipe waits for a writer and /dev/zero
    // keeps supplying bytes. A nullopt shows that both were turned down.
    EXPECT_EQ(ZoomFiles::textHead(fifo()), std::nullopt);
    EXPECT_EQ(ZoomFiles::picture(QStringLiteral("/dev/zero"), QSize(100, 100)), std::nullopt);
}

TEST(ZoomCard, showing_the_same_card_again_decodes_nothing) {
    ZoomCard card;
    const ZoomPreview preview = previewOf(Payload::image(file(redPicture())));
    card.show(preview);
    // Earlier tests may already have raised this count, so it is compared with a reading taken
    // after the first show, not with zero.
    const int decodes = ZoomFiles::decodes();
    card.show(preview);
    // The payload is unchanged and just the codes are new, so the strip may change while the
    // decoded picture has to be kept.
    card.show(previewOf(preview.payload, QStringList{QStringLiteral("code now")}));
    EXPECT_EQ(ZoomFiles::decodes(), decodes);

    FilePreview one;
    one.show(file(redPicture()));
    const int afterFirst = ZoomFiles::decodes();
    one.show(file(redPicture()));
    EXPECT_EQ(ZoomFiles::decodes(), afterFirst);
}

// Copied text shows its controls as marks in the preview, yet a selection copied out of it
// is the card's own text: the marks map back across a "\r\n" that became one break.
TEST(ZoomCard, text_shows_its_controls_as_marks_and_copies_back_as_it_was) {
    const QString card = QStringLiteral("invoice\u202Efdp.exe\u202C done\r\nbell\u0007 \u05E9\u05DC\u05D5\u05DD");
    ReadingText reading;
    reading.show(card, false);
    const QString mark(QChar(OutsideText::mark));
    // Each control turns into exactly one mark and "\r\n" into one "\n". The right-to-left letters
    // at the end are ordinary text and stay.
    EXPECT_EQ(reading.toPlainText(), QStringLiteral("invoice") + mark + QStringLiteral("fdp.exe") + mark +
                                         QStringLiteral(" done\nbell") + mark + QStringLiteral(" \u05E9\u05DC\u05D5\u05DD"));

    QClipboard* clipboard = QGuiApplication::clipboard();
    reading.selectAll();
    reading.copy();
    EXPECT_EQ(clipboard->text(), card);

    QTextCursor cursor = reading.textCursor();
    const int from = int(reading.toPlainText().indexOf(QStringLiteral("fdp")));
    // Both ends count in the shown text, where the + 5 covers the four letters of bell and the
    // mark behind them. The range is 8 to 27 there but 8 to 28 in the card, since the card has two
    // characters at the break; the copy has to make up for that one.
    const int to = int(reading.toPlainText().indexOf(QStringLiteral("bell")) + 5);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection takes effect once it is set back.
    reading.setTextCursor(cursor);
    reading.copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("fdp.exe\u202C done\r\nbell\u0007"));
}

} // namespace
} // namespace quillane

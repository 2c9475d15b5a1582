/*
 * Checks the card value type Tolped and the PayloadCard functions that decide how a card looks.
 * The first half covers the value itself: what makes two cards equal, and which folded strings a
 * search compares with. The second half covers links, outer sizes, fonts, paper colour and file
 * icons, which are worked out from a payload, a card or a file URL. Small builders make the sample
 * cards and several tests share them, so a change to one builder reaches tests in other sections.
 * The palette and the icon theme are process-wide state that some tests set before they ask for a
 * result.
 */
#include "core/NoteCardLayout.h"
#include "core/PayloadCard.h"
#include "core/Tolped.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

QUrl fileUrl(const QString& path) {
    return QUrl::fromLocalFile(path);
}

Tolped textCard(const QString& text, std::optional<QString> app = std::nullopt) {
    Tolped card;
    card.payload = Payload::text(text);
    card.origin = Origin(std::move(app));
    return card;
}

// The path need not exist, since the thumbnail is handed over directly. A null image still gives a
// non-null pointer, which the size test uses to tell an unusable thumbnail from none.
Tolped cardWithThumb(QImage image) {
    Tolped card;
    card.payload = Payload::image(fileUrl(QStringLiteral("/tmp/p.png")));
    card.thumb = std::make_shared<const QImage>(std::move(image));
    return card;
}

// --- Equality -------------------------------------------------------------------------------

TEST(CardEquality, TiltTakesNoPart) {
    Tolped a = textCard(QStringLiteral("hello"), QStringLiteral("Files"));
    Tolped b = a;
    // Derived from the first card's tilt, so the two are sure to differ.
    b.tilt = a.tilt + 2;
    EXPECT_EQ(a, b);
}

TEST(CardEquality, EveryOtherFieldCounts) {
    // Each change is applied to a fresh copy of this card, so nothing but the named field can make
    // the two unequal.
    const Tolped base = textCard(QStringLiteral("hello"), QStringLiteral("Files"));
    // Several changes set an optional field to an empty value: present but empty has to differ
    // from absent. The payload change keeps the text and flips only the code flag, and the date
    // moves by a single millisecond. A new field in the card needs a row here.
    const QList<std::pair<const char*, std::function<void(Tolped&)>>> changes{
        {"id", [](Tolped& c) { c.id = QUuid::createUuid(); }},
        {"payload", [](Tolped& c) { c.payload = Payload::text(QStringLiteral("hello"), true); }},
        {"origin app", [](Tolped& c) { c.origin.app = std::nullopt; }},
        {"origin date", [](Tolped& c) { c.origin.at = c.origin.at.addMSecs(1); }},
        {"rich", [](Tolped& c) { c.rich = RichText{}; }},
        {"falling", [](Tolped& c) { c.falling = true; }},
        {"flying", [](Tolped& c) { c.flying = true; }},
        {"pinned", [](Tolped& c) { c.pinned = true; }},
        {"qrcodes", [](Tolped& c) { c.qrcodes = QStringList{}; }},
        {"ocr", [](Tolped& c) { c.ocr = QString(); }},
        {"thumb", [](Tolped& c) { c.thumb = std::make_shared<const QImage>(); }},
    };
    for (const auto& [name, change] : changes) {
        Tolped changed = base;
        change(changed);
        EXPECT_NE(base, changed) << name;
    }
}

TEST(CardEquality, ThumbnailsMustBeTheVerySameImage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path));

    Tolped a = cardWithThumb(QImage(path));
    // The copy shares the pointer to the image, so the two cards are equal.
    Tolped b = a;
    EXPECT_EQ(a, b);
    // Loading the file again gives the same pixels in another object. The pixels are first shown
    // to match, so the inequality below can only come from comparing pointers. Loading a thumbnail
    // anew therefore makes a card count as changed.
    b.thumb = std::make_shared<const QImage>(QImage(path));
    ASSERT_EQ(*a.thumb, *b.thumb);
    EXPECT_NE(a, b);
}

// --- Search strings -------------------------------------------------------------------------

struct PartsCase {
    const char* name;
    Tolped card;
    QStringList parts;
};

void PrintTo(const PartsCase& c, std::ostream* out) {
    *out << c.name;
}

class CardSearchParts : public testing::TestWithParam<PartsCase> {};

// Lists are compared as a whole, so the order and the number of parts matter as well as their
// text.
TEST_P(CardSearchParts, FoldedInOrder) {
    EXPECT_EQ(Tolped::parts(GetParam().card), GetParam().parts);
}

// Same text as a link but marked as code, so its host must not become a part of its own.
Tolped codeLink() {
    Tolped card = textCard(QStringLiteral("https://example.com"));
    card.payload = Payload::text(QStringLiteral("https://example.com"), true);
    return card;
}

// Has no thumbnail, which the size test also relies on. Its accents and capitals are spread over
// the path, the codes and the recognised text, so folding has to reach all three.
Tolped picture() {
    Tolped card;
    card.payload = Payload::image(fileUrl(QStringLiteral("/home/u/Pictures/Clipboard Été.png")));
    card.qrcodes = QStringList{QStringLiteral("HTTPS://QR.example"), QStringLiteral("Zweite")};
    card.ocr = QStringLiteral("Ünïcode TEXT");
    return card;
}

Tolped files() {
    Tolped card;
    card.payload = Payload::file({fileUrl(QStringLiteral("/a/X.txt")), fileUrl(QStringLiteral("/b/Y z.txt"))});
    card.origin = Origin(QStringLiteral("Files"));
    // Recognised text that is empty adds no part, unlike an empty app name, which does add an
    // empty one.
    card.ocr = QString();
    return card;
}

Tolped noteCard() {
    Note note;
    note.text = QStringLiteral("Milk and eggs");
    Tolped card;
    card.payload = Payload::note(note);
    card.origin = Origin(QStringLiteral("Quillane"));
    return card;
}

// A link yields its text, then its host, then the app; a mailto address has no host and yields
// just the text. For files the app comes before the paths. A note's own text is not among the
// parts, only its app name is.
INSTANTIATE_TEST_SUITE_P(Table, CardSearchParts, testing::Values(
    PartsCase{"plain text", textCard(QStringLiteral("Crème Brûlée")), {QStringLiteral("creme brulee")}},
    PartsCase{"link with host", textCard(QStringLiteral("HTTPS://News.Example.org/Path"), QStringLiteral("Firefox")),
              {QStringLiteral("https://news.example.org/path"), QStringLiteral("news.example.org"),
               QStringLiteral("firefox")}},
    PartsCase{"link without host", textCard(QStringLiteral("mailto:Ann@b.c")), {QStringLiteral("mailto:ann@b.c")}},
    PartsCase{"code is not a link", codeLink(), {QStringLiteral("https://example.com")}},
    PartsCase{"empty app name", textCard(QStringLiteral("x"), QString()), {QStringLiteral("x"), QString()}},
    PartsCase{"picture", picture(),
              {QStringLiteral("/home/u/pictures/clipboard ete.png"), QStringLiteral("https://qr.example"),
               QStringLiteral("zweite"), QStringLiteral("unicode text")}},
    PartsCase{"files", files(), {QStringLiteral("files"), QStringLiteral("/a/x.txt"), QStringLiteral("/b/y z.txt")}},
    PartsCase{"note", noteCard(), {QStringLiteral("quillane")}}));

TEST(CardSearchFolding, QueryAndCardFoldAlike) {
    const QStringList parts = Tolped::parts(textCard(QStringLiteral("Ångström café in ZÜRICH")));
    // The checks below look only at the first part, so there must not be another.
    ASSERT_EQ(parts.size(), 1);
    // The last query, "e" with a combining accent, folds to a bare "e": a query typed in
    // decomposed form finds the same cards as a composed one.
    for (const char* query : {"angstrom", "ÅNGSTRÖM", "Cafe", "CAFÉ", "zurich", "e\u0301"})
        EXPECT_TRUE(parts.first().contains(Tolped::folded(QString::fromUtf8(query)))) << query;
    EXPECT_FALSE(parts.first().contains(Tolped::folded(QStringLiteral("cafes"))));
    // The last letter is a capital sigma too and folds to the ordinary small one, not to the form
    // used at the end of a word. The accent on the iota disappears.
    EXPECT_EQ(Tolped::folded(QStringLiteral("ΣΊΣΥΦΟΣ")), QStringLiteral("σισυφοσ"));
}

// Folding goes character by character through a table; it must agree with decomposing the
// whole text at once.
TEST(CardSearchFolding, AgreesWithWholeTextDecomposition) {
    const QString sample = QStringLiteral(
        "Ǖber ÀÉÎÕÜ ñ Ç ǅ ΆΈΉ Ωμέγα Ё Й й 한국어 각 ｆｕｌｌ ﬁ Å 𝐀𝐁 🇫🇷👩‍👩‍👧 ä\u0308 中文 עִבְרִית");
    QString reference;
    // Form D splits letters from their accents, and dropping the non-spacing marks leaves the base
    // letters. The loop sees UTF-16 units, so characters outside the basic plane pass as two
    // surrogates, neither of which counts as a mark.
    for (QChar c : sample.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            reference.append(c);
    EXPECT_EQ(Tolped::folded(sample), reference.toCaseFolded());
    // Decomposed, the first syllable is three letters and the second is the first two of them. A
    // search thus matches while a syllable is still being typed.
    EXPECT_TRUE(Tolped::folded(QStringLiteral("각")).contains(Tolped::folded(QStringLiteral("가"))));
}

TEST(CardFile, UrlAndIsFile) {
    EXPECT_TRUE(files().isFile());
    // With several files the URL is that of the first.
    EXPECT_EQ(files().url(), fileUrl(QStringLiteral("/a/X.txt")));
    Tolped empty;
    // A file payload without files counts as no file and has no URL.
    empty.payload = Payload::file({});
    EXPECT_FALSE(empty.isFile());
    EXPECT_FALSE(empty.url());
    EXPECT_FALSE(picture().isFile());
    EXPECT_TRUE(picture().url());
    // Text never turns into a file URL here, although the same kind of text does count as a link
    // below.
    EXPECT_FALSE(textCard(QStringLiteral("file:///a")).url());
}

// --- Links ----------------------------------------------------------------------------------

TEST(CardLink, SchemesTextAndCode) {
    // A link is the whole text with one of the accepted schemes, in either case. A leading space,
    // a space inside or words before it rule it out, and so does the code flag. The picture and
    // the file hold valid URLs but are still no links.
    const QList<std::pair<Payload, bool>> cases{
        {Payload::text(QStringLiteral("https://example.com/a?b=c")), true},
        {Payload::text(QStringLiteral("http://example.com")), true},
        {Payload::text(QStringLiteral("HTTP://EXAMPLE.COM")), true},
        {Payload::text(QStringLiteral("ftp://files.example.com/x")), true},
        {Payload::text(QStringLiteral("mailto:ann@example.com")), true},
        {Payload::text(QStringLiteral("file:///tmp/x.txt")), true},
        {Payload::text(QStringLiteral("http://example.com"), true), false},
        {Payload::text(QStringLiteral(" http://example.com")), false},
        {Payload::text(QStringLiteral("see http://example.com")), false},
        {Payload::text(QStringLiteral("http://exa mple.com")), false},
        {Payload::text(QStringLiteral("ssh://host")), false},
        {Payload::text(QStringLiteral("javascript:alert(1)")), false},
        {Payload::text(QStringLiteral("example.com")), false},
        {Payload::text(QString()), false},
        {Payload::image(QUrl(QStringLiteral("file:///tmp/x.png"))), false},
        {Payload::file({QUrl(QStringLiteral("file:///tmp/x.png"))}), false},
    };
    for (const auto& [payload, isLink] : cases)
        EXPECT_EQ(PayloadCard::isLink(payload), isLink) << payload.pasteboardString()->toStdString();
}

// --- Sizes ----------------------------------------------------------------------------------

TEST(CardOuterSize, ThumbnailsScaleIntoTheBoxPlusMargin) {
    // The box is 156 by 104, and 8 is added to both sides. For 320 by 160 the smaller factor is
    // 156 / 320 = 0.4875, which gives 156 by 78 and so 164 by 86. Small pictures are enlarged: 50
    // by 50 grows to 104 by 104.
    const QList<std::pair<QSize, QSizeF>> cases{
        {{320, 160}, {164, 86}},
        {{50, 50}, {112, 112}},
        {{100, 400}, {34, 112}},
        {{1560, 1040}, {164, 112}},
    };
    for (const auto& [thumb, outer] : cases) {
        const QSizeF size = PayloadCard::outerSize(cardWithThumb(QImage(thumb, QImage::Format_RGB32)));
        EXPECT_NEAR(size.width(), outer.width(), 1e-9) << thumb.width() << "x" << thumb.height();
        EXPECT_NEAR(size.height(), outer.height(), 1e-9) << thumb.width() << "x" << thumb.height();
    }
    // A null image has no proportions to keep, so the card takes the full box plus margin.
    EXPECT_EQ(PayloadCard::outerSize(cardWithThumb(QImage())), QSizeF(164, 112));
}

TEST(CardOuterSize, CardsWithoutThumbnail) {
    EXPECT_EQ(PayloadCard::outerSize(textCard(QStringLiteral("x"))), QSizeF(158, 112));
    EXPECT_EQ(PayloadCard::outerSize(files()), QSizeF(158, 112));
    EXPECT_EQ(PayloadCard::outerSize(picture()), QSizeF(158, 112));

    Note shortNote;
    shortNote.text = QStringLiteral("milk");
    Note longNote;
    // Thirty lines are enough to reach the layout's maximum height, which the last check of this
    // test depends on.
    for (int i = 0; i < 30; ++i)
        longNote.text += QStringLiteral("- [ ] line %1\n").arg(i);
    for (const Note& note : {shortNote, longNote}) {
        Tolped card;
        card.payload = Payload::note(note);
        // The card's height comes from the same layout function, so size and layout cannot drift
        // apart unnoticed.
        const double height = NoteCardLayout::arrange(note).height;
        EXPECT_EQ(PayloadCard::outerSize(card), QSizeF(218, height + 8));
    }
    Tolped tall;
    tall.payload = Payload::note(longNote);
    EXPECT_EQ(PayloadCard::outerSize(tall).height(), NoteCardLayout::maxHeight + 8);
}

// --- Fonts, paper ---------------------------------------------------------------------------

TEST(CardFont, CodeMonospacedAt12OthersSystemAt13) {
    // Code takes its family from the system's fixed font, other payloads from the application
    // font. The sizes are in pixels, not points.
    const QFont code = PayloadCard::font(Payload::text(QStringLiteral("int x;"), true));
    EXPECT_EQ(code.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(code.pixelSize(), 12);
    for (const Payload& payload : {Payload::text(QStringLiteral("hi")),
                                   Payload::image(QUrl(QStringLiteral("file:///p.png")))}) {
        const QFont font = PayloadCard::font(payload);
        EXPECT_EQ(font.family(), QGuiApplication::font().family());
        EXPECT_EQ(font.pixelSize(), 13);
    }
}

// QColor keeps a channel in 16 bits, so a value may be off by up to about 0.000008, which the
// tolerance allows. Rounding to 8 bits would fail: 0.985 would become 251 / 255, about 0.9843.
void expectRgbF(const QColor& color, double r, double g, double b) {
    EXPECT_NEAR(color.redF(), r, 1e-5);
    EXPECT_NEAR(color.greenF(), g, 1e-5);
    EXPECT_NEAR(color.blueF(), b, 1e-5);
    EXPECT_EQ(color.alphaF(), 1.0f);
}

TEST(CardPaper, LightAndDarkAndFollowsTheAppearance) {
    expectRgbF(PayloadCard::paper(false), 0.985, 0.98, 0.968);
    expectRgbF(PayloadCard::paper(true), 0.175, 0.17, 0.163);

    // Without an argument paper() goes by the application palette. Only the window colour changes
    // between the two checks, so that is the colour that decides.
    QPalette dark = QGuiApplication::palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(PayloadCard::paper(), PayloadCard::paper(true));
    QPalette light = dark;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QGuiApplication::setPalette(light);
    EXPECT_EQ(PayloadCard::paper(), PayloadCard::paper(false));
}

// --- Files on disk --------------------------------------------------------------------------

class CardFilesOnDisk : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so files never carry over from one to the
    // next; the directory goes away with the fixture.
    QTemporaryDir dir;

    // The name may contain folders, but they have to exist already. The file is closed, and its
    // bytes flushed, when the function returns, so the caller can read it at once.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString writePng(const QString& name) {
        const QString path = dir.filePath(name);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        // The format is named outright because one test saves a picture under a name without an
        // extension, from which Qt could not tell it.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // A theme of our own with a PNG icon and the generic text icon, nothing else.
    void installIconTheme() {
        const QString theme = dir.filePath(QStringLiteral("icons/cardtest"));
        // Has to come before the index file is written, since opening a file does not create its
        // folders.
        QDir().mkpath(theme + QStringLiteral("/16x16/mimetypes"));
        write(QStringLiteral("icons/cardtest/index.theme"),
              "[Icon Theme]\nName=cardtest\nDirectories=16x16/mimetypes\n\n"
              "[16x16/mimetypes]\nSize=16\nType=Fixed\n");
        for (const char* name : {"image-png", "text-x-generic"}) {
            QImage icon(16, 16, QImage::Format_ARGB32);
            icon.fill(Qt::red);
            icon.save(theme + QStringLiteral("/16x16/mimetypes/%1.png").arg(QLatin1String(name)));
        }
        // Replaces the search paths instead of adding to them, so themes found under the earlier
        // paths cannot supply an icon that the tests expect to be missing.
        QIcon::setThemeSearchPaths({dir.filePath(QStringLiteral("icons"))});
        QIcon::setThemeName(QStringLiteral("cardtest"));
    }
};

TEST_F(CardFilesOnDisk, DiskBytes) {
    EXPECT_EQ(PayloadCard::diskBytes(fileUrl(write(QStringLiteral("a.bin"), QByteArray(1234, 'x')))), 1234);
    EXPECT_EQ(PayloadCard::diskBytes(fileUrl(write(QStringLiteral("empty"), {}))), 0);
    // A missing file gives 0 as well, so the result alone does not tell it from an empty one.
    EXPECT_EQ(PayloadCard::diskBytes(fileUrl(dir.filePath(QStringLiteral("missing")))), 0);
}

TEST_F(CardFilesOnDisk, IconFollowsTheContentTypeThenItsGenericIcon) {
    installIconTheme();
    // The content decides, not the name.
    EXPECT_EQ(PayloadCard::fileIconName(fileUrl(writePng(QStringLiteral("picture")))), QStringLiteral("image-png"));
    // The theme has no icon for plain text itself, so the name falls back to the generic text
    // icon.
    EXPECT_EQ(PayloadCard::fileIconName(fileUrl(write(QStringLiteral("notes.txt"), "plain words\n"))),
              QStringLiteral("text-x-generic"));
    // The length is passed because the data starts with a zero byte, at which a C string would
    // end.
    EXPECT_EQ(PayloadCard::fileIconName(fileUrl(write(QStringLiteral("blob"), QByteArray("\x00\x01\x02\xff", 4)))),
              QStringLiteral("application-octet-stream"));
    // A file that is gone has no content to look at, and its .png ending is not used in its place.
    EXPECT_EQ(PayloadCard::fileIconName(fileUrl(dir.filePath(QStringLiteral("gone.png")))),
              QStringLiteral("application-octet-stream"));
    EXPECT_FALSE(PayloadCard::fileIcon(fileUrl(writePng(QStringLiteral("p.png")))).isNull());
}

TEST(CardImageFile, ByExtensionOnly) {
    // None of these files needs to exist. The ending is compared without regard to case, an
    // unknown one is no picture, and "png" as a whole name is not an ending.
    const QList<std::pair<const char*, bool>> cases{
        {"/x/a.png", true}, {"/x/a.JPG", true}, {"/x/a.jpeg", true}, {"/x/a.svg", true},
        {"/x/a.gif", true}, {"/x/a.tiff", true}, {"/x/a.txt", false}, {"/x/a.pdf", false},
        {"/x/a", false}, {"/x/a.nosuchtype", false}, {"/x/png", false},
    };
    for (const auto& [path, isImage] : cases)
        EXPECT_EQ(PayloadCard::isImageFile(fileUrl(QString::fromUtf8(path))), isImage) << path;
}

// Without an icon theme a file card still shows its kind of content: a folder is a folder.
TEST(PayloadCardIcons, OurOwnIconFollowsTheKindOfContent) {
    const QTemporaryDir place;
    // Only the folder is created. The other names exist nowhere, so their icons have to follow
    // from the name, whereas "album" can be recognised only by looking at the disk.
    QDir().mkpath(place.filePath(QStringLiteral("album")));
    const struct {
        const char* name;
        const char* icon;
    } cases[] = {{"album", ":/icons/folder.svg"},   {"holiday.jpg", ":/icons/photo.svg"},
                 {"voice.m4a", ":/icons/waveform.svg"}, {"letter.txt", ":/icons/document.svg"},
                 {"archive.tar.gz", ":/icons/document.svg"}};
    for (const auto& c : cases)
        EXPECT_EQ(PayloadCard::ownFileIconPath(QUrl::fromLocalFile(place.filePath(QString::fromUtf8(c.name)))),
                  QString::fromUtf8(c.icon))
            << c.name;
}

} // namespace

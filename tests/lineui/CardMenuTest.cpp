/*
 * Builds the context menu for different cards and compares its titles, in order, with what each
 * card should offer; some items are then triggered to see what they do. The fixture's services and
 * hooks answer from its own fields: codes holds the QR contents per picture path, blocked the
 * refused files, and chosen collects which hooks ran. A test therefore fills these before it hangs
 * a card or builds a menu. The table at the end checks which links LinkOpener passes on.
 */
#include "core/Line.h"
#include "lineui/CardMenu.h"
#include "lineui/LinkOpener.h"
#include "lineui/OpenedLinks.h"
#include "intake/QRCodes.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Separators are written as a dash, so one that is missing or out of place shows up when the lists
// are compared.
QStringList titles(const QMenu& menu) {
    QStringList list;
    for (const QAction* action : menu.actions())
        list.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return list;
}

// The first action with exactly this title, or null when the menu has none. The action belongs to
// the menu, so the pointer is good just as long as the menu lives.
QAction* item(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

class CardMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The defaults are shared by the whole process, so the setting is cleared before and after
        // each test and cannot carry over into the next one.
        Defaults::shared().remove(Line::copyWithFormattingKey);
        pictures = AppPaths::dataPath(QStringLiteral("Pictures"));
        QDir().mkpath(pictures);
        LineServices services;
        // The added slash makes this a test for being inside the folder: a neighbour such as
        // “Pictures2” does not match.
        services.picturesContain = [this](const QString& path) { return path.startsWith(pictures + '/'); };
        // Answers at once, within the call. A path that is not in codes gets an empty list, which
        // means no QR code.
        services.scanQRCodes = [this](const QUrl& url, bool, LineServices::Answer<QStringList> answer) {
            answer(codes.value(url.toLocalFile()));
        };
        line = std::make_unique<Line>(services);
        hooks.preview = [this](const QUuid&) { chosen.append("preview"); };
        hooks.editNote = [this](const Tolped&) { chosen.append("edit"); };
        hooks.firstBlocked = [this](const QList<QUrl>& urls) -> std::optional<QUrl> {
            for (const QUrl& url : urls)
                if (blocked.contains(url.toLocalFile()))
                    return url;
            return std::nullopt;
        };
        hooks.openFileAccess = [this] { chosen.append("file access"); };
    }
    void TearDown() override {
        // The line goes first, as its services hold lambdas that point into this fixture.
        line.reset();
        Defaults::shared().remove(Line::copyWithFormattingKey);
    }

    // Throws when the id is not on the line, so a test does not go on with a card that is not
    // there.
    const Tolped& card(const QUuid& id) const {
        for (const Tolped& c : line->onLine())
            if (c.id == id)
                return c;
        throw std::runtime_error("no such card");
    }
    QString writePicture(const QString& folder, const QString& name) {
        const QString path = folder + '/' + name;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QUuid hangPicture(const QString& path, const QStringList& qr = {}) {
        // The contents are entered before the picture is hung, so the scan finds them whenever the
        // line asks. The events processed below let queued work finish before a menu is built.
        codes.insert(path, qr);
        const QUuid id = line->hang(Payload::image(QUrl::fromLocalFile(path)), Origin(std::nullopt), true);
        QCoreApplication::processEvents();
        return id;
    }
    // The menu is gone when this returns; the titles are copies and stay valid.
    QStringList menuFor(const QUuid& id) { return titles(*CardMenu::build(*line, card(id), hooks)); }

    std::unique_ptr<Line> line;
    CardMenu::Hooks hooks;
    QString pictures;
    QHash<QString, QStringList> codes;
    QStringList blocked;
    QStringList chosen;
    QTemporaryDir elsewhere;
};

TEST_F(CardMenuTest, ItemsPerKindOfCard) {
    const QUuid text = line->hang(Payload::text("plain words"), Origin(std::nullopt), true);
    const QUuid link = line->hang(Payload::text("https://example.org/page"), Origin(std::nullopt), true);
    const QUuid code = line->hang(Payload::text("https://example.org", true), Origin(std::nullopt), true);
    const QUuid kept = hangPicture(writePicture(pictures, "menu-kept.png"));
    const QUuid withQR = hangPicture(writePicture(pictures, "menu-qr.png"), {"https://example.org/qr"});
    const QUuid textQR = hangPicture(writePicture(pictures, "menu-qr-text.png"), {"just words"});
    const QUuid outside = hangPicture(writePicture(elsewhere.path(), "outside.png"));
    const QString doc = elsewhere.filePath("doc.txt");
    // Opening for writing creates the empty file, and the temporary QFile closes it again at the
    // end of the statement.
    QFile(doc).open(QIODevice::WriteOnly);
    const QUuid file = line->hang(Payload::file({QUrl::fromLocalFile(doc)}), Origin(std::nullopt), true);

    struct Case {
        QUuid id;
        QStringList items;
    };
    const QString sep = QStringLiteral("—");
    // Near neighbours differ in one thing each. The code card holds a web address but gets no
    // “Open in Browser”. A QR code with plain words can be copied but has no “Open Link”. A
    // picture from outside the Pictures folder has no “Save to Desktop”, and a file card says
    // “Remove Card” where the others say “Delete”.
    const std::vector<Case> cases{
        {text, {"Preview", "Copy formatted", "Pin", "Paste into Frontmost App", "Save to Desktop", sep, "Delete"}},
        {link,
         {"Preview", "Copy formatted", "Pin", "Paste into Frontmost App", "Open in Browser", "Save to Desktop", sep,
          "Delete"}},
        {code, {"Preview", "Copy formatted", "Pin", "Paste into Frontmost App", "Save to Desktop", sep, "Delete"}},
        {kept,
         {"Preview", "Copy", "Pin", "Paste into Frontmost App", "Markup", "Show in File Manager", "Save to Desktop", sep,
          "Delete"}},
        {withQR,
         {"Preview", "Copy", sep, "Copy QR code contents", "Open Link", sep, "Pin", "Paste into Frontmost App",
          "Markup", "Show in File Manager", "Save to Desktop", sep, "Delete"}},
        {textQR,
         {"Preview", "Copy", sep, "Copy QR code contents", sep, "Pin", "Paste into Frontmost App", "Markup",
          "Show in File Manager", "Save to Desktop", sep, "Delete"}},
        {outside, {"Preview", "Copy", "Pin", "Paste into Frontmost App", "Markup", "Show in File Manager", sep, "Delete"}},
        {file, {"Preview", "Copy", "Pin", "Paste into Frontmost App", "Show in File Manager", sep, "Remove Card"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuFor(c.id), c.items) << card(c.id).payload.fileHeadline().toStdString();
}

TEST_F(CardMenuTest, TheTextCopyItemOffersTheOtherChoiceThanTheSetting) {
    const QUuid text = line->hang(Payload::text("words"), Origin(std::nullopt), true);
    Defaults::shared().set(Line::copyWithFormattingKey, true);
    // Position 1 is the copy item, right after “Preview”. With formatting as the setting, the menu
    // offers plain text, and the other way round below.
    EXPECT_EQ(menuFor(text).at(1), "Copy plain text");
    Defaults::shared().set(Line::copyWithFormattingKey, false);
    EXPECT_EQ(menuFor(text).at(1), "Copy formatted");
}

TEST_F(CardMenuTest, ANoteCardOffersEditingAndNoPinning) {
    Note note;
    note.text = QStringLiteral("- [ ] milk");
    line->hang(note);
    const QUuid id = line->notes().first().id;
    auto menu = CardMenu::build(*line, card(id), hooks);
    EXPECT_EQ(titles(*menu), (QStringList{"Copy", "Edit", "Paste into Frontmost App", "Save to Desktop", "—", "Delete"}));
    // Triggering the item runs the editNote hook, which leaves “edit” in chosen.
    item(*menu, "Edit")->trigger();
    EXPECT_EQ(chosen, QStringList{"edit"});
    line->setDeck(Line::Deck::clipboard);
}

TEST_F(CardMenuTest, APinnedCardOffersUnpinAndNoRemoval) {
    const QUuid text = line->hang(Payload::text("keep me"), Origin(std::nullopt), true);
    line->setPinned(text, true);
    auto menu = CardMenu::build(*line, card(text), hooks);
    // As the last item it shows that both the separator and “Delete” are left out while the card
    // is pinned.
    EXPECT_EQ(titles(*menu).last(), "Save to Desktop");
    // Checked with ASSERT, because the next line dereferences the result and item returns null for
    // a missing title.
    ASSERT_NE(item(*menu, "Unpin"), nullptr);
    item(*menu, "Unpin")->trigger();
    EXPECT_FALSE(line->isPinned(text));
}

TEST_F(CardMenuTest, ABlockedFileOffersFileAccess) {
    const QString doc = elsewhere.filePath("locked.txt");
    QFile(doc).open(QIODevice::WriteOnly);
    // Entered before the menu is built, since that is when the hook is asked about the file.
    blocked.append(doc);
    const QUuid file = line->hang(Payload::file({QUrl::fromLocalFile(doc)}), Origin(std::nullopt), true);
    auto menu = CardMenu::build(*line, card(file), hooks);
    ASSERT_NE(item(*menu, "File Access…"), nullptr);
    item(*menu, "File Access…")->trigger();
    EXPECT_EQ(chosen, QStringList{"file access"});
}

TEST_F(CardMenuTest, OpenLinkHandsTheQRLinkToTheDesktop) {
    // Has to exist before the item is triggered, as it is what collects the opened link.
    test::OpenedLinks links;
    // The blanks and the line break around the address must be gone from the URL that is opened.
    const QUuid id = hangPicture(writePicture(pictures, "menu-open.png"), {"  https://example.org/from-qr \n"});
    auto menu = CardMenu::build(*line, card(id), hooks);
    ASSERT_NE(item(*menu, "Open Link"), nullptr);
    item(*menu, "Open Link")->trigger();
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl("https://example.org/from-qr")});
}

TEST(LinkOpenerTable, OnlyWebAndMailLinksAreHandedOn) {
    struct Case {
        const char* code;
        bool opens;
    };
    // Scheme case and surrounding blanks do not matter, but a scheme with nothing behind it is
    // refused. Trimming works at the ends alone, so the entry with a second address after a line
    // break keeps that break and is refused as well.
    const Case cases[] = {
        {"https://example.org/a?b=c", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:someone@example.org", true},
        {"  https://example.org  \n", true},
        {"file:///etc/passwd", false},
        {"file:///home/user/run.desktop", false},
        {"ftp://example.org/file", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"x-scheme-handler:whatever", false},
        {"https://", false},
        {"mailto:", false},
        {"/usr/bin/xterm", false},
        {"https://example.org\nfile:///etc/passwd", false},
        {"plain words", false},
        {"", false},
    };
    test::OpenedLinks links;
    for (const Case& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // Each entry is tried two ways: first as the text of a code, then as a URL given straight
        // to open, which must apply the same rule by itself.
        const std::optional<QUrl> link = LinkOpener::linkInCode(code);
        EXPECT_EQ(link.has_value(), c.opens) << c.code;
        // Opening the code as it stands goes to the desktop only for the safe ones.
        links.opened.clear();
        EXPECT_EQ(LinkOpener::open(QUrl(code.trimmed())), c.opens) << c.code;
        EXPECT_EQ(links.opened.size(), c.opens ? 1 : 0) << c.code;
    }
    // The address before the filler has 20 characters, so the whole is 20 longer than longestLink,
    // though its form is otherwise acceptable.
    const QString tooLong = "https://example.org/" + QString(QRCodes::longestLink, 'a');
    EXPECT_FALSE(LinkOpener::linkInCode(tooLong).has_value());
}

TEST_F(CardMenuTest, AFileLinkInATextCardIsNotOfferedToTheBrowser) {
    const QUuid file = line->hang(Payload::text("file:///etc/passwd"), Origin(std::nullopt), true);
    // The menu is a temporary that lives to the end of this statement, long enough for the
    // comparison with null.
    EXPECT_EQ(item(*CardMenu::build(*line, card(file), hooks), "Open in Browser"), nullptr);
}

} // namespace

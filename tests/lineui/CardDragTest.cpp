/*
 * Checks a card's drag from refusal to drop. The fixture makes files in a temporary folder, hangs
 * cards for them on a Line, and gives CardDrag hooks that answer from the blocked list and record
 * explanations in explained. Most of the tests call the parts directly: the refusal and its
 * wording, the MIME data, the drag image's geometry and the log lines. The last one runs a whole
 * drag between two windows, with xdotool moving the real pointer, and then reads the drag's course
 * back from the log.
 */
#include "core/Line.h"
#include "core/QuillaneLog.h"
#include "lineui/CardDrag.h"
#include "lineui/CardDragImage.h"
#include "lineui/CardDragWatch.h"
#include "lineui/DragRefusal.h"
#include "platform/AppPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

class CardDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stands in for the real access check: the first URL, in the order given, whose local path
        // is in blocked. Paths are compared as strings, so a test must add the same path it hangs.
        // With blocked empty, nothing is refused on this ground.
        hooks.firstBlocked = [this](const QList<QUrl>& urls) -> std::optional<QUrl> {
            for (const QUrl& url : urls)
                if (blocked.contains(url.toLocalFile()))
                    return url;
            return std::nullopt;
        };
        // Records the refusal where a message box would otherwise hold up the test until someone
        // closed it.
        hooks.explain = [this](const QUrl& url, CardDrag::Outcome why) { explained.append({url, why}); };
    }

    QString touch(const QString& name) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }
    // Throws for an unknown id, which fails the test at that point. The result is a reference, so
    // a caller that goes on to change the line should take a copy.
    const Tolped& card(const QUuid& id) const {
        for (const Tolped& c : line.onLine())
            if (c.id == id)
                return c;
        throw std::runtime_error("no such card");
    }
    QUuid hangFiles(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        return line.hang(Payload::file(urls), Origin(std::nullopt), true);
    }

    Line line;
    QTemporaryDir folder;
    CardDrag::Hooks hooks;
    QStringList blocked;
    QList<std::pair<QUrl, CardDrag::Outcome>> explained;
};

TEST_F(CardDragTest, ACardWhoseFileWasDeletedIsToldGoneAndComesDown) {
    const QString kept = touch("kept.txt");
    const QString gone = touch("gone.txt");
    const QUuid id = hangFiles({gone});
    const QUuid other = hangFiles({kept});
    ASSERT_TRUE(QFile::remove(gone));
    // A copy, because the card is taken off the line during this test.
    const Tolped dragged = card(id);
    // The file is found missing before a drag starts, so a null source widget is enough here.
    EXPECT_EQ(CardDrag::begin(nullptr, line, dragged, hooks), CardDrag::Outcome::missingFile);
    EXPECT_FALSE(CardDrag::isDragging());
    // Lets the event loop deliver what begin left for later. The explanation and the card's
    // removal are checked after this.
    QCoreApplication::processEvents();
    ASSERT_EQ(explained.size(), 1);
    EXPECT_EQ(explained[0].first.toLocalFile(), gone);
    EXPECT_EQ(explained[0].second, CardDrag::Outcome::missingFile);
    EXPECT_EQ(line.matching().size(), 1);
    EXPECT_EQ(line.matching().first().id, other);

    // The name in the message stands between U+2068 and U+2069, which isolate its writing
    // direction from the rest of the sentence.
    const DragRefusal::Text words = DragRefusal::text(QUrl::fromLocalFile(gone), CardDrag::Outcome::missingFile);
    EXPECT_EQ(words.message, "“\u2068gone.txt\u2069” is gone");
    // A name with a direction override cannot pose as another one, nor turn the sentence round.
    const QUrl disguised = QUrl::fromLocalFile(folder.filePath(QStringLiteral("invoice\u202Efdp.exe")));
    // Shown raw, the override U+202E would reverse what follows it, so this name would read as
    // “invoiceexe.pdf”. The expected text has U+FFFD in its place, which leaves the real ending
    // .exe in view.
    EXPECT_EQ(DragRefusal::text(disguised, CardDrag::Outcome::missingFile).message,
              "“\u2068invoice\uFFFDfdp.exe\u2069” is gone");
    EXPECT_FALSE(words.informative.contains("permission"));
    EXPECT_FALSE(words.informative.contains("Privacy"));
}

// The refusal is a warning: the card stays, and the user has something to do about it.
TEST_F(CardDragTest, TheRefusalIsAWarningWithItsButtons) {
    const QUrl locked = QUrl::fromLocalFile(touch("locked.txt"));
    for (const auto& [why, buttons] : {std::pair{CardDrag::Outcome::blockedFile, QStringList{"Grant Access", "Not Now"}},
                                       std::pair{CardDrag::Outcome::missingFile, QStringList{"OK"}}}) {
        std::optional<QMessageBox::Icon> icon;
        QStringList seen;
        // Has to be set before show, which blocks in the message box's own event loop. The timer
        // fires inside that loop, reads the box and closes it so that show can return. If no
        // message box is up by then, icon stays empty and the expectation below fails.
        QTimer::singleShot(100, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                icon = box->icon();
                // Button texts may hold an & that marks the keyboard shortcut, so it is removed
                // before comparing.
                for (QAbstractButton* button : box->buttons())
                    seen.append(button->text().remove(u'&'));
                box->reject();
            }
        });
        DragRefusal::show(locked, why, {});
        EXPECT_EQ(icon, QMessageBox::Warning);
        // The order of buttons in a box depends on the platform's layout, so both lists are sorted
        // and just their contents count.
        seen.sort();
        QStringList expected = buttons;
        expected.sort();
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(CardDragTest, RefusalsByCase) {
    const QString a = touch("a.txt");
    const QString b = touch("b.txt");
    const QString locked = touch("locked.txt");
    blocked.append(locked);
    const QString missing = folder.filePath("never-there.txt");
    // An empty refusal means the drag may go ahead, and at is then unused. Otherwise at is the
    // path that the refusal must name.
    struct Case {
        QStringList files;
        std::optional<CardDrag::Outcome> refusal;
        QString at;
    };
    const std::vector<Case> cases{
        {{a, b}, std::nullopt, {}},
        {{a, locked}, CardDrag::Outcome::blockedFile, locked},
        // A gone file is told as gone even when another one is blocked.
        {{locked, missing}, CardDrag::Outcome::missingFile, missing},
    };
    for (const Case& c : cases) {
        const auto refused = CardDrag::refusal(card(hangFiles(c.files)), hooks);
        // Compared first, so that refused and c.refusal are either both set or both empty when
        // they are dereferenced below.
        ASSERT_EQ(refused.has_value(), c.refusal.has_value()) << c.files.join(",").toStdString();
        if (refused) {
            EXPECT_EQ(refused->second, *c.refusal);
            EXPECT_EQ(refused->first.toLocalFile(), c.at);
        }
    }
    // The message names the folder that holds the file, not locked.txt itself.
    const DragRefusal::Text words = DragRefusal::text(QUrl::fromLocalFile(locked), CardDrag::Outcome::blockedFile);
    EXPECT_EQ(words.message, "“\u2068" + QDir(folder.path()).dirName() + "\u2069” needs your permission");
}

TEST_F(CardDragTest, WhatTheDragCarries) {
    QStringList five;
    for (int i = 0; i < 5; ++i)
        five.append(touch(QStringLiteral("f%1.txt").arg(i)));
    auto files = CardDrag::mimeData(card(hangFiles(five)));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->urls().size(), 5);
    EXPECT_EQ(files->urls().first().toLocalFile(), five.first());
    EXPECT_TRUE(files->hasFormat("text/uri-list"));

    auto text = CardDrag::mimeData(card(line.hang(Payload::text("hello"), Origin(std::nullopt), true)));
    ASSERT_TRUE(text);
    // The whole list is compared, so a text card that began to offer another format as well would
    // fail here.
    EXPECT_EQ(text->formats(), QStringList{"text/plain"});
    EXPECT_EQ(text->text(), "hello");

    // A file card without URLs has nothing to carry and gives a null pointer, not an empty
    // QMimeData.
    EXPECT_FALSE(CardDrag::mimeData(card(hangFiles({}))));
}

TEST(CardDragImage, TheFilePileFansOutFromTheMiddleAndAnImageIsFittedToTheCard) {
    // From the top left of the 104 × 88 image: 88 − 41 − the height above its foot.
    const std::vector<std::pair<int, QList<QPointF>>> piles{
        {1, {{35, 10}}},
        {2, {{31, 10}, {39, 11.5}}},
        {3, {{27, 10}, {35, 11.5}, {43, 11.5}}},
    };
    // Neighbouring icons are 8 apart and the row is centred on x = 35: three icons start at 35 − 8
    // = 27, two at 35 − 4 = 31. The first icon sits 1.5 higher than the others, at y = 10 against
    // 11.5.
    for (const auto& [n, origins] : piles)
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(CardDragImage::fileIconOrigin(i, n), origins[i]) << "icon " << i << " of " << n;

    const QSizeF card(158, 112);
    // The smaller scale wins: 158 / 100 = 1.58 against 112 / 50 = 2.24. That gives 158 × 79,
    // centred with (112 − 79) / 2 = 16.5 above it.
    EXPECT_EQ(CardDragImage::frameFor(QSizeF(100, 50), card), QRectF(0, 16.5, 158, 79));
    // Here the height limits: 112 / 40 = 2.8 gives 56 × 112, with (158 − 56) / 2 = 51 to the left.
    EXPECT_EQ(CardDragImage::frameFor(QSizeF(20, 40), card), QRectF(51, 0, 56, 112));
    // A picture without width has no scale to work out, so it gets the whole card.
    EXPECT_EQ(CardDragImage::frameFor(QSizeF(0, 40), card), QRectF(0, 0, 158, 112));
}

TEST_F(CardDragTest, TheLogNamesWhatTheDragOffersAndTheFilesItCarries) {
    const QString file = touch("carried.txt");
    QMimeData offered;
    offered.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder.path())});
    EXPECT_EQ(CardDrag::offeredTypes(offered), "text/uri-list");
    // Two URLs in one QMimeData still count as one item.
    EXPECT_EQ(CardDragWatch::pasteboardLine(offered), "Drag pasteboard: 1 item(s), 2 url(s), types [text/uri-list]");
    QMimeData words;
    words.setText("hello");
    // offeredTypes shortens plain text to “text”, while pasteboardLine keeps the full MIME name.
    EXPECT_EQ(CardDrag::offeredTypes(words), "text");
    EXPECT_EQ(CardDragWatch::pasteboardLine(words), "Drag pasteboard: 1 item(s), 0 url(s), types [text/plain]");

    const QString at = QFileInfo(file).absolutePath();
    EXPECT_EQ(CardDragWatch::fileLine(QUrl::fromLocalFile(file), true),
              "Drag file: carried.txt at " + at + ", exists true, readable true, openable true, folder false");
    EXPECT_EQ(CardDragWatch::fileLine(QUrl::fromLocalFile(folder.filePath("gone.txt")), false),
              "Drag file: gone.txt at " + at + ", exists false, readable false, openable false, folder false");
    // For a folder too, the line gives its own name first and then the directory that contains it.
    const QFileInfo dir(folder.path());
    EXPECT_EQ(CardDragWatch::fileLine(QUrl::fromLocalFile(folder.path()), true),
              "Drag file: " + dir.fileName() + " at " + dir.absolutePath() +
                  ", exists true, readable true, openable true, folder true");
}

// A window of the test's own that takes the drop over XDND.
class DropTarget : public QWidget {
public:
    // Without this Qt delivers no drag events to the widget.
    DropTarget() { setAcceptDrops(true); }
    QList<QUrl> received;

protected:
    // QWidget ignores a drag by default, and a drag that is not accepted on entering leads to no
    // drop.
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        received = event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

TEST_F(CardDragTest, AFileCardDroppedIntoAnotherWindowCarriesItsFileURL) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_FAIL() << "needs the X display of the test session";
    const QString path = touch("carried.txt");
    const QUuid id = hangFiles({path});

    QWidget source;
    source.setGeometry(50, 300, 200, 150);
    source.show();
    DropTarget target;
    target.setGeometry(400, 300, 200, 150);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

    const QPoint from = source.mapToGlobal(QPoint(100, 75));
    const QPoint to = target.mapToGlobal(QPoint(100, 75));
    // The button must really be down before begin is called, since releasing it is what ends the
    // drag.
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", QString::number(from.x()), QString::number(from.y()),
                                            "mousedown", "1"}),
              0);
    // Gives the press time to reach the source window before the drag starts.
    QTest::qWait(100);
    // The pointer travels and lets go while the drag runs its own loop.
    const QString script = QStringLiteral("sleep 0.4; xdotool mousemove %1 %2; sleep 0.2; xdotool mousemove %3 %4; "
                                          "sleep 0.3; xdotool mousemove %5 %6; sleep 0.3; xdotool mouseup 1")
                               .arg(from.x() + 20).arg(from.y())
                               .arg((from.x() + to.x()) / 2).arg(to.y())
                               .arg(to.x()).arg(to.y());
    QProcess pointer;
    // Started before begin, which does not return until the drag is over. The script's first 0.4 s
    // leave time for the drag to get going. With the windows where they were asked to be, its
    // middle stop is at x = (150 + 500) / 2 = 325, in the gap between 250 and 400, so the pointer
    // crosses the desktop.
    pointer.start("sh", {"-c", script});
    ASSERT_TRUE(pointer.waitForStarted());
    const CardDrag::Outcome outcome = CardDrag::begin(&source, line, card(id), hooks);
    pointer.waitForFinished(5000);
    EXPECT_EQ(outcome, CardDrag::Outcome::dropped);
    EXPECT_EQ(target.received, QList<QUrl>{QUrl::fromLocalFile(path)});
    // The drag's story in the log, in order: the pointer went from our window over the
    // desktop into another window of ours, and the ghost is the file pile fitted to the source.
    QuillaneLog::flush();
    const QString log = QuillaneLog::allText();
    const QString inside = "Drag context: inside this app — nothing accepts it";
    // The ghost size follows from the source's height of 150: 104 × 150 / 88 is about 177. The
    // inside line is listed twice because the target window belongs to this same process.
    const QStringList story{
        "Drag start: 1 item(s), types text/uri-list",
        "Drag ghost: 104x88 in 177x150",
        QStringLiteral("Drag formation: pile, began at %1,%2").arg(from.x()).arg(from.y()),
        inside,
        "Drag pasteboard: 1 item(s), 1 url(s), types [text/uri-list]",
        "Drag file: carried.txt at " + QFileInfo(path).absolutePath() +
            ", exists true, readable true, openable true, folder false",
        "Drag context: outside this app, offering copy",
        inside,
        QStringLiteral("Drag ended: operation 1 at %1,%2").arg(to.x()).arg(to.y()),
    };
    // Where the next search begins. It moves one past each match, so the second inside line must
    // be found after the first one.
    qsizetype after = 0;
    for (const QString& line : story) {
        const qsizetype found = log.indexOf(line, after);
        EXPECT_GE(found, 0) << "missing or out of order: " << line.toStdString() << "\n" << log.toStdString();
        // Catches repeats that the search in order would pass over: inside must occur twice in the
        // log and the other lines once.
        EXPECT_EQ(log.count(line), story.count(line)) << line.toStdString();
        // A line that is missing gives found = −1. The maximum then keeps the old position, and
        // the lines after it are still checked from there.
        after = std::max(after, found + 1);
    }
    EXPECT_FALSE(CardDrag::isDragging());
    EXPECT_FALSE(line.draggingID().has_value());
}

} // namespace

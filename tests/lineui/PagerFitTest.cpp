/*
 * Fills the store with 999 entries, lays a pager out in a wide host widget and checks, once for
 * each language, that its buttons and count label fit in four states: folded, pills open, filtered
 * and dates open. One test walks through the states in order on the same pager, so each state
 * starts from what the one before it left. After a change the event loop is drained first, so that
 * replaced buttons are gone before the check saves a picture of the pager and measures its
 * widgets.
 */
#include "core/Attic.h"
#include "core/Line.h"
#include "core/Localization.h"
#include "lineui/DateButton.h"
#include "lineui/Pager.h"
#include "lineui/PagerButton.h"
#include "platform/Defaults.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

struct Language {
    const char* name;
    Localization::Language language;
};

// The pager laid out with the widest figures it can show, in each language, in each of its
// states: no label clipped, no two hit rectangles overlapping.
class PagerFitTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        Localization::setLanguage(GetParam().language);
        // 998 texts and one link: the count reads "995–999 / 999" at its widest.
        QList<Attic::Entry> stored;
        for (int i = 0; i < 999; ++i) {
            Attic::Entry entry;
            entry.payload = Payload::text(i == 0 ? QStringLiteral("https://example.org") : QStringLiteral("card %1").arg(i));
            entry.origin = Origin(std::nullopt);
            entry.id = QUuid::createUuid();
            stored.append(entry);
        }
        // The entries have to be stored before the line is made: no card is hung by hand, yet the
        // count is expected to reach 999.
        Attic().save(stored);
        line = std::make_unique<Line>();
        // A line takes up the filters the last one stored, so they are set here by hand; one left
        // on would narrow the 999 entries and shorten the count.
        line->setShowing(Line::Filter::all);
        line->setShowingPinned(false);
        line->setDateRange(std::nullopt);
        line->setDeck(Line::Deck::clipboard);
        host = std::make_unique<QWidget>();
        host->resize(1920, 200);
        pager = new Pager(*line, host.get());
        pager->setFigures(5, 5);
        host->show();
        // The middle of the 1920 by 200 host, which leaves 960 pixels to either side for the pager
        // to widen into.
        pager->follow(QPointF(960, 100), true);
    }
    void TearDown() override {
        // Takes the pager down with it, as its child, while the line the pager was built on still
        // exists.
        host.reset();
        line->setShowing(Line::Filter::all);
        line->setShowingPinned(false);
        line.reset();
        Attic().save({});
        Localization::setLanguage(Localization::Language::system);
    }

    // processEvents does not carry out deleteLater when no event loop is running, so the deletions
    // are sent by their type. Several rounds let work queued by one round be done in the next.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    QAbstractButton* tool(const QString& name) const { return pager->findChild<QAbstractButton*>(name); }

    // Draws the pager at twice its size on white and writes, for example, pager-folded-en.png to
    // the folder named in the environment, or else to the current one.
    void save(const QString& state) {
        const QString folder = qEnvironmentVariable("QUILLANE_TEST_ARTEFACTS", QDir::currentPath());
        QDir().mkpath(folder);
        QImage image(pager->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        pager->render(&image);
        image.save(folder + QStringLiteral("/pager-%1-%2.png").arg(state, QString::fromLatin1(GetParam().name)));
    }

    // Every visible button and the count label fit the pager, their own texts fit them, and
    // no two of them overlap.
    void expectFits(const QString& state) {
        // Comes before the measuring, so the picture is there even when an assertion below ends
        // the check early.
        save(state);
        struct Piece {
            QString name;
            QRect rect;
        };
        QList<Piece> pieces;
        for (QAbstractButton* button : pager->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(pager))
                continue;
            // Buttons may sit inside other children of the pager, so their corners are brought
            // into the pager's own coordinates before they are compared.
            const QRect rect(button->mapTo(pager, QPoint(0, 0)), button->size());
            pieces.append({button->objectName().isEmpty() ? button->text() : button->objectName(), rect});
            // Only titles are measured as text: the content of another look may be the name of a
            // symbol, whose length says nothing about the room it takes.
            if (auto* pill = qobject_cast<PagerButton*>(button); pill && pill->look() == PagerButton::Look::title) {
                EXPECT_GE(rect.width(), QFontMetrics(pill->titleFont()).horizontalAdvance(pill->content()))
                    << state.toStdString() << ": " << pill->content().toStdString() << " is clipped";
            }
        }
        QLabel* count = pager->findChild<QLabel*>();
        ASSERT_NE(count, nullptr);
        const QRect countRect(count->mapTo(pager, QPoint(0, 0)), count->size());
        EXPECT_GE(countRect.width(), count->fontMetrics().horizontalAdvance(count->text()))
            << state.toStdString() << ": the count " << count->text().toStdString() << " is clipped";
        pieces.append({QStringLiteral("count"), countRect});
        for (const Piece& piece : pieces)
            EXPECT_TRUE(QRect(QPoint(0, 0), pager->size()).contains(piece.rect))
                << state.toStdString() << ": " << piece.name.toStdString() << " sticks out of the pager";
        // Takes each pair once. Rectangles that merely touch pass: one covering pixels 0 to 9 does
        // not intersect one that begins at 10.
        for (qsizetype i = 0; i < pieces.size(); ++i)
            for (qsizetype j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(pieces[i].rect.intersects(pieces[j].rect))
                    << state.toStdString() << ": " << pieces[i].name.toStdString() << " overlaps "
                    << pieces[j].name.toStdString();
    }

    std::unique_ptr<Line> line;
    std::unique_ptr<QWidget> host;
    // Owned by the host and dangling once that is reset.
    Pager* pager = nullptr;
};

TEST_P(PagerFitTest, EveryStateFitsItsLabels) {
    // Asks for more than there is: with five cards shown the last offset is 999 - 5 = 994, which
    // makes 995 the first figure.
    line->pan(998, 5);
    settle();
    ASSERT_EQ(pager->countText(), QStringLiteral("995–999 / 999"));
    expectFits(QStringLiteral("folded"));

    tool(QStringLiteral("filters"))->click();
    settle();
    ASSERT_NE(tool(QStringLiteral("pill-colour")), nullptr);
    expectFits(QStringLiteral("pills"));

    tool(QStringLiteral("pill-link"))->click();  // hides the texts: the row stays open
    settle();
    line->setShowingPinned(true);
    settle();
    expectFits(QStringLiteral("filtered"));

    // Both filters go off before the dates open, so this state is measured with the date row as
    // its only addition.
    line->setShowingPinned(false);
    line->setShowing(Line::Filter::all);
    settle();
    pager->dateButton().setLevel(2);
    settle();
    expectFits(QStringLiteral("dates"));
}

// The language's short name ends the name of each test, so it may hold only letters, digits and
// underscores, and no two may be alike.
INSTANTIATE_TEST_SUITE_P(Languages, PagerFitTest,
                         ::testing::Values(Language{"en", Localization::Language::english},
                                           Language{"zh", Localization::Language::zhHans}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

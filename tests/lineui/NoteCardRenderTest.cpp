/*
 * Paints notes into off-screen images and reads single pixels back, so that layout, colours and
 * scroll hints are checked on what is really drawn. A note is wrapped into a card by noteCard,
 * painted by draw at the zoom factor, saved as a picture by artefact and handed back as a Drawn,
 * whose `at` takes points of the card's frame. Further down, the inline text, the recording strip
 * and the footer are tested on their own, through their return values or through small images of
 * black text.
 */
#include "core/NoteCardLayout.h"
#include "core/PayloadCard.h"
#include "core/VuxTokens.h"
#include "lineui/NoteCardFace.h"
#include "lineui/NoteFooter.h"
#include "lineui/NoteInlineText.h"
#include "lineui/NoteRecordingStrip.h"
#include "platform/OutsideText.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

constexpr double zoom = 3;

// The picture on disk is a by-product for looking at: the assertions read the returned image, so
// the folder has no influence on the pixels tested. Without the environment variable, pictures
// land in the current directory.
QImage artefact(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("QUILLANE_TEST_ARTEFACTS", QDir::currentPath());
    QDir().mkpath(folder);
    image.save(folder + QStringLiteral("/note-%1.png").arg(name));
    return image;
}

Tolped noteCard(const Note& note) {
    Tolped card;
    card.payload = Payload::note(note);
    card.origin = Origin(std::nullopt);
    return card;
}

// The card drawn alone, three times larger; `at` reads a point of the card's frame.
struct Drawn {
    QImage image;
    // Truncates to the pixel that holds the point: at(41.25, 145) reads pixel (123, 435). The
    // point must lie inside the frame, since pixelColor has no pixel to give beyond the image.
    QColor at(double x, double y) const { return image.pixelColor(int(x * zoom), int(y * zoom)); }
};

// The image is sized in pixels, but the painter is scaled, so the face paints in the same points
// as on screen and the tests can use the layout's own numbers.
Drawn draw(const Note& note, bool dark, const NoteCardFace::State& state, const QString& name) {
    const Tolped card = noteCard(note);
    const QSizeF size = PayloadCard::outerSize(card);
    QImage image((size * zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Clearing it to transparent is also what lets the
    // tests read alpha as the card's own: 0 where nothing was painted, less than 255 where it
    // faded.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);
    NoteCardFace::paint(painter, card, QRectF(QPointF(0, 0), size), dark, state);
    // Painting is finished before the image is saved and copied into the result, so neither
    // happens with a painter still active on it.
    painter.end();
    return {artefact(image, name)};
}

// Compares channel by channel, alpha included: with the default tolerance 200 matches 204 but not
// 205. A negated call therefore needs just one channel to differ by more than the tolerance.
bool near(const QColor& a, const QColor& b, int tolerance = 4) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

std::string describe(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toStdString();
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored, so a transparent
// pixel counts as dark.
double luma(const QColor& c) {
    return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
}

// Six rows: a title, a ticked and an open box, two numbered lines and a bullet. The recording adds
// the strip, with 20 bars, and the reminder adds the footer. Changing the text moves the points
// that the parameterised test samples.
Note groceries(std::optional<NoteTint> tint) {
    Note note;
    note.text = QStringLiteral("Groceries\n- [x] **milk** today\n- [ ] bread\n1. one\n2. two\n- crumbs");
    note.tint = tint;
    note.remindAt = QDateTime::currentDateTimeUtc().addSecs(-60);
    note.recording = Note::Recording{QStringLiteral("A.m4a"), 75, QList<int>(20, 55)};
    return note;
}

struct Look {
    const char* name;
    std::optional<NoteTint> tint;
    bool dark;
};

class NoteCardRenderTest : public ::testing::TestWithParam<Look> {};

// Frame points of the note above: the paper starts 4 pt inside the frame, its rows 26 pt
// below the paper's top, 16 pt each; the strip and the footer follow the six rows.
TEST_P(NoteCardRenderTest, PaperRowsStripAndFooterLandWhereTheLayoutPutsThem) {
    const Look look = GetParam();
    const Note note = groceries(look.tint);
    // The sample points below are fixed numbers that fit this arrangement, so a changed height
    // stops the test here instead of failing later on misleading colours.
    ASSERT_EQ(NoteCardLayout::arrange(note).height, 178);
    NoteCardFace::State state;
    state.ringing = true;
    const Drawn card = draw(note, look.dark, state, QString::fromLatin1(look.name));

    // A tinted note is expected on the same paper in both appearances, hence the fixed false. A
    // plain note's paper follows the appearance.
    const QColor paper = look.tint ? background(look.tint, false) : PayloadCard::paper(look.dark);
    EXPECT_TRUE(near(card.at(190, 14), paper)) << describe(card.at(190, 14));
    EXPECT_EQ(card.at(1, 60).alpha(), 0) << "the frame's margin is left to the card's frost";

    // The done box is filled with the ink; the open box shows the paper inside its border.
    const QColor ink = NoteCardFace::ink(look.tint, look.dark);
    // The rows start at 4 + 26 = 30, so the ticked box is in the row from 46 to 62 and the open
    // box in the one from 62 to 78, whose middle is the 70 sampled below.
    const QColor doneFill = card.at(20.3, 50.3);
    EXPECT_FALSE(near(doneFill, paper, 20)) << describe(doneFill);
    // The fill has to lie strictly between ink and paper in brightness. Taking min and max lets
    // the same two checks serve the dark plain look, where the ink is the lighter of the two.
    EXPECT_LT(std::min(luma(ink), luma(paper)), luma(doneFill));
    EXPECT_LT(luma(doneFill), std::max(luma(ink), luma(paper)));
    EXPECT_TRUE(near(card.at(24, 70), paper)) << describe(card.at(24, 70));

    // Resting strip: the clay playhead on the first bar, the other bars in faint ink.
    EXPECT_TRUE(near(card.at(41.25, 145), Vux::clay(), 12)) << describe(card.at(41.25, 145));
    // One bar further on. The wide tolerance of 40 demands a clear difference from clay, not just
    // a slightly different shade.
    EXPECT_FALSE(near(card.at(41.25 + 6.5, 146), Vux::clay(), 40));

    // Ringing: the clay "Got it" pill at the right of the footer.
    EXPECT_TRUE(near(card.at(200, 163), Vux::clay(), 12)) << describe(card.at(200, 163));
}

// The look's name becomes both the test's suffix and the picture's file name. GoogleTest wants
// such suffixes unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Looks, NoteCardRenderTest,
                         ::testing::Values(Look{"plain_light", std::nullopt, false}, Look{"plain_dark", std::nullopt, true},
                                           Look{"blue_light", NoteTint::blue, false},
                                           Look{"blue_dark", NoteTint::blue, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NoteCardLookTest, ATintedNoteKeepsItsDarkInkInBothAppearancesAndAPlainOneFollowsThem) {
    EXPECT_EQ(NoteCardFace::ink(NoteTint::yellow, false), NoteCardFace::ink(NoteTint::yellow, true));
    EXPECT_EQ(NoteCardFace::ink(NoteTint::yellow, true), QColor::fromRgbF(0.16f, 0.15f, 0.14f));
    EXPECT_LT(luma(NoteCardFace::ink(std::nullopt, false)), 0.3);
    EXPECT_GT(luma(NoteCardFace::ink(std::nullopt, true)), 0.7);
}

// The note without boxes matters as much as the finished list: having no open box must not by
// itself count as everything done.
TEST(NoteCardLookTest, AListWithEveryBoxDoneFadesAndOtherNotesDoNot) {
    Note done;
    done.text = QStringLiteral("- [x] a\n- [x] b");
    Note plain;
    plain.text = QStringLiteral("just words");
    const Drawn faded = draw(done, false, {}, QStringLiteral("all-done"));
    const Drawn solid = draw(plain, false, {}, QStringLiteral("no-boxes"));
    // Over a transparent image the paper's alpha is the opacity it was painted with, so it can be
    // compared directly. The margin of 0.02 is about five steps of 255.
    EXPECT_NEAR(faded.at(190, 14).alphaF(), NoteCardFace::doneOpacity, 0.02);
    EXPECT_EQ(solid.at(190, 14).alpha(), 255);
}

TEST(NoteCardLookTest, ALongNoteShowsTheChevronsOfTheWaysItCanScroll) {
    Note note;
    for (int i = 0; i < 30; ++i)
        note.text += QStringLiteral("line %1\n").arg(i);
    const NoteCardLayout::Arrangement arrangement = NoteCardLayout::arrange(note);
    const double overflow = arrangement.fullHeight - arrangement.height;
    // With no overflow the three scroll positions below would no longer stand for top, middle and
    // end.
    ASSERT_GT(overflow, 0);
    ASSERT_EQ(arrangement.height, NoteCardLayout::maxHeight);
    // The chevron capsules sit 9 pt outside the viewport, centred across the paper.
    const double viewportTop = 4 + 26;
    const double viewportBottom = viewportTop + NoteCardFace::viewportHeight(note, arrangement);
    // The last case scrolls 50 past the end and must look like the end itself, with no chevron
    // pointing down.
    const struct {
        double scroll;
        bool up;
        bool down;
    } cases[] = {{0, false, true}, {overflow / 2, true, true}, {overflow + 50, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll);
        NoteCardFace::State state;
        state.scroll = c.scroll;
        const Drawn card = draw(note, false, state, QStringLiteral("scrolled-%1").arg(int(c.scroll)));
        // The chevron's stroke crosses the capsule's centre line; the paper there is blank
        // unless a chevron is drawn.
        const auto inked = [&](double y) { return luma(card.at(109, y)) < luma(PayloadCard::paper(false)) - 0.1; };
        // Two heights are probed so that the stroke may fall on either: here 30 - 9 + 6.5 - 1.5 =
        // 26 and 26.5, which are pixel rows 78 and 79. The lower chevron is probed in mirror
        // image, 4 and 3.5 below the viewport.
        EXPECT_EQ(inked(viewportTop - 9 + 6.5 - 1.5) || inked(viewportTop - 9 + 6.5 - 1), c.up);
        EXPECT_EQ(inked(viewportBottom + 9 - 6.5 + 1.5) || inked(viewportBottom + 9 - 6.5 + 1), c.down);
    }
}

TEST(NoteInlineTextTest, BoldRunsLoseTheirMarksAndTheRestShowsAsTyped) {
    using P = NoteInlineText::Piece;
    // Spaces next to the marks stay with the plain pieces, a `**` without a partner is ordinary
    // text, and a line that begins or ends in bold gets no empty piece there.
    const struct {
        const char* text;
        QList<P> pieces;
    } cases[] = {
        {"plain words", {{QStringLiteral("plain words"), false}}},
        {"one **bold** word",
         {{QStringLiteral("one "), false}, {QStringLiteral("bold"), true}, {QStringLiteral(" word"), false}}},
        {"a lone ** stays", {{QStringLiteral("a lone ** stays"), false}}},
        {"**a** and **b**", {{QStringLiteral("a"), true}, {QStringLiteral(" and "), false}, {QStringLiteral("b"), true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NoteInlineText::pieces(QString::fromUtf8(c.text)), c.pieces);
    }
}

TEST(NoteInlineTextTest, ABoldRunIsDrawnHeavierThanTheSameWordsPlain) {
    struct Ink {
        double amount = 0;
        int right = 0;  // the last inked column
    };
    // Adds up the coverage of all pixels, which measures weight, and keeps the rightmost touched
    // column, which measures width.
    const auto ink = [](const QList<NoteInlineText::Piece>& pieces) {
        QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font(QGuiApplication::font().family());
        font.setPixelSize(24);
        NoteInlineText::paint(painter, pieces, QRectF(0, 0, 300, 40), font, 1, Qt::black, false);
        painter.end();
        Ink result;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double alpha = image.pixelColor(x, y).alphaF();
                result.amount += alpha;
                if (alpha > 0)
                    result.right = std::max(result.right, x);
            }
        }
        return result;
    };
    const Ink bold = ink(NoteInlineText::pieces(QStringLiteral("**milk**")));
    const Ink plain = ink(NoteInlineText::pieces(QStringLiteral("milk")));
    // Built by hand as a plain piece, bypassing pieces(), to show how wide the word would be if
    // its asterisks were drawn.
    const Ink marked = ink({{QStringLiteral("**milk**"), false}});
    EXPECT_GT(bold.amount, plain.amount * 1.15);
    EXPECT_LT(bold.right, marked.right - 20) << "the asterisks are not drawn";
}

// A pasted line keeps its controls in the note, but they draw as marks: an override must not
// make "invoice\u202Efdp.exe\u202C done" read as "invoiceexe.pdf done", nor a bell vanish.
TEST(NoteInlineTextTest, ControlsAndDirectionMarksInALineDrawAsMarks) {
    const auto drawn = [](const QString& text) {
        QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font(QGuiApplication::font().family());
        font.setPixelSize(18);
        NoteInlineText::paint(painter, NoteInlineText::pieces(text), QRectF(0, 0, 400, 40), font, 1, Qt::black, false);
        return image;
    };
    const QString mark(QChar(OutsideText::mark));
    const struct {
        const char* name;
        QString text;
        QString drawnAs;
        QString disguise;
    } cases[] = {
        {"override", QStringLiteral("invoice\u202Efdp.exe\u202C done"),
         QStringLiteral("invoice") + mark + QStringLiteral("fdp.exe") + mark + QStringLiteral(" done"),
         QStringLiteral("invoiceexe.pdf done")},
        {"bell inside a bold run", QStringLiteral("**a\u0007b** c"), QStringLiteral("**a") + mark + QStringLiteral("b** c"),
         QStringLiteral("**ab** c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Images compare by their pixels, so equality means the control looks just like the mark.
        // The next check fails if the control is obeyed or silently dropped.
        EXPECT_EQ(drawn(c.text), drawn(c.drawnAs));
        EXPECT_NE(drawn(c.text), drawn(c.disguise));
    }
}

TEST(NoteRecordingStripTest, BarsLengthsAndThePlayhead) {
    // Levels up to 10 share the lowest bar and those from 100 the highest. Between them 55,
    // halfway from 10 to 100, gives 9, halfway from 2 to 16.
    const struct {
        int level;
        double height;
    } bars[] = {{-5, 2}, {0, 2}, {10, 2}, {55, 9}, {100, 16}, {140, 16}};
    for (const auto& bar : bars)
        EXPECT_DOUBLE_EQ(NoteRecordingStrip::barHeight(bar.level), bar.height) << bar.level;
    // Minutes are not carried into hours, so 3600 seconds read 60:00.
    const struct {
        int seconds;
        const char* label;
    } lengths[] = {{0, "0:00"}, {75, "1:15"}, {3600, "60:00"}};
    for (const auto& length : lengths)
        EXPECT_EQ(NoteRecordingStrip::lengthLabel(length.seconds), QString::fromLatin1(length.label));

    const Note::Recording take{QStringLiteral("A.m4a"), 75, QList<int>(20, 50)};
    // The played count matters only when the playing name is this take's; otherwise the head rests
    // on bar 0. A count of 20 on 20 bars is held at the last index, 19.
    const struct {
        std::optional<QString> playing;
        int played;
        int head;
    } players[] = {{std::nullopt, 7, 0}, {QStringLiteral("B.m4a"), 7, 0}, {QStringLiteral("A.m4a"), 7, 7},
                   {QStringLiteral("A.m4a"), 20, 19}};
    for (const auto& player : players) {
        const NoteRecordingStrip strip(take, Qt::black, player.playing, player.played);
        EXPECT_EQ(strip.headIndex(), player.head);
    }
}

// One note is changed step by step, so the order of the checks matters. A ringing reminder
// outranks the bell even when a caption is given.
TEST(NoteFooterTest, WhatStandsOnTheRight) {
    Note note;
    const QColor ink = Qt::black;
    EXPECT_EQ(NoteFooter(note, QStringLiteral("09:00"), false, std::nullopt, ink).trailing(), NoteFooter::Trailing::none);
    note.remindAt = QDateTime::currentDateTimeUtc().addDays(1);
    const NoteFooter coming(note, QStringLiteral("09:00"), false, QStringLiteral("Next Mar 5, 6:00 PM"), ink);
    EXPECT_EQ(coming.trailing(), NoteFooter::Trailing::bell);
    EXPECT_EQ(coming.bellText(), QStringLiteral("Next Mar 5, 6:00 PM"));
    EXPECT_EQ(NoteFooter(note, QStringLiteral("09:00"), true, QStringLiteral("Next"), ink).trailing(),
              NoteFooter::Trailing::answer);
    // Without a caption the bell has no words until the reminder has fired; then a fixed text
    // takes their place.
    EXPECT_TRUE(NoteFooter(note, QStringLiteral("09:00"), false, std::nullopt, ink).bellText().isEmpty());
    note.remindFired = true;
    EXPECT_EQ(NoteFooter(note, QStringLiteral("09:00"), false, std::nullopt, ink).bellText(),
              QStringLiteral("Reminder arrived"));
}

} // namespace

/*
 * Tests how Attic keeps the history on disk: encoding and saving a list, reading it back, and
 * sorting it into kept and dropped entries. Tests either write the file themselves and load it,
 * call sortOut directly on a list, or save and read the result through a second Attic, so that the
 * answer comes from the file and not from memory. They share the data folder and the stored
 * retention setting, which SetUp clears before each test.
 */
#include "core/Attic.h"
#include "platform/AppPaths.h"
#include "platform/AppleDate.h"
#include "platform/Defaults.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;

namespace {

// Each entry gets a new id, so the rule against repeated ids does not interfere unless a test
// copies one. An empty pinned value differs from false: it stands for an entry whose field is
// absent.
Attic::Entry textEntry(const QString& text, const QDateTime& at, std::optional<bool> pinned = false) {
    Attic::Entry entry;
    entry.payload = Payload::text(text);
    entry.origin = Origin(QStringLiteral("Editor"), at);
    entry.id = QUuid::createUuid();
    entry.pinned = pinned;
    return entry;
}

QString makePicture(const QString& name) {
    // The folder has to be made here because SetUp removed the whole data folder.
    const QString folder = AppPaths::dataPath(QStringLiteral("Pictures"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path, "PNG");
    return path;
}

// The file need not exist. The entry is dated now, so if it is dropped, age cannot be the reason.
Attic::Entry pictureEntry(const QString& path, bool pinned) {
    Attic::Entry entry;
    entry.payload = Payload::image(QUrl::fromLocalFile(path));
    entry.origin = Origin(std::nullopt, QDateTime::currentDateTimeUtc());
    entry.id = QUuid::createUuid();
    entry.pinned = pinned;
    return entry;
}

QStringList texts(const QList<Attic::Entry>& entries) {
    QStringList list;
    // An entry without text shows as "?" rather than being skipped, so lists keep their length and
    // order when compared.
    for (const auto& entry : entries)
        list.append(entry.payload.asText() ? entry.payload.asText()->text : QStringLiteral("?"));
    return list;
}

// Replaces the history file with the given bytes, bypassing Attic so that damaged content can be
// written. The file is closed when the function returns, so a load that follows sees all of it. A
// failed open ends this helper but not the test that called it.
void writeHistory(const QByteArray& bytes) {
    QDir().mkpath(AppPaths::dataFolder());
    QFile file(Attic().url());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class AtticTest : public ::testing::Test {
protected:
    // Leaves no data folder at all, which the permission test relies on, and no stored retention,
    // which makes it 14 days.
    void SetUp() override {
        QDir(AppPaths::dataFolder()).removeRecursively();
        Defaults::shared().remove(QStringLiteral("retentionDays"));
    }
};

} // namespace

TEST_F(AtticTest, RetentionDaysAcceptsOnlyTheFourChoices) {
    // Anything but 7, 14, 30 or 90 falls back to 14, including text that is no number and a
    // missing value. The empty QVariant means the setting is removed.
    const struct {
        QVariant stored;
        int expected;
    } cases[] = {{7, 7},   {14, 14}, {30, 30}, {90, 90}, {0, 14}, {5, 14},
                 {31, 14}, {-7, 14}, {QStringLiteral("thirty"), 14}, {QVariant(), 14}};
    for (const auto& c : cases) {
        if (c.stored.isValid())
            Defaults::shared().set(QStringLiteral("retentionDays"), c.stored);
        else
            Defaults::shared().remove(QStringLiteral("retentionDays"));
        EXPECT_EQ(Attic::retentionDays(), c.expected) << c.stored.toString().toStdString();
    }
}

// For each retention, an entry at the first instant of D - n stays and one a millisecond
// earlier goes, read back from the file as the line does at launch.
TEST_F(AtticTest, LoadDropsUnpinnedEntriesBeforeTheCutoff) {
    const struct {
        QVariant stored;
        int days;
    } cases[] = {{7, 7}, {14, 14}, {30, 30}, {90, 90}, {45, 14}, {QVariant(), 14}};
    for (const auto& c : cases) {
        if (c.stored.isValid())
            Defaults::shared().set(QStringLiteral("retentionDays"), c.stored);
        else
            Defaults::shared().remove(QStringLiteral("retentionDays"));
        // The cutoff is local midnight, worked out apart from Attic::cutoff so that the two check
        // each other. With 45 stored, the days are 14, as the fallback applies to loading as well.
        const QDateTime cutoff = QDate::currentDate().addDays(-c.days).startOfDay();
        // The first two entries are one millisecond apart, so the file format has to keep
        // milliseconds for them to be told apart. Being pinned saves an entry 365 days past the
        // cutoff, but an absent pinned field protects nothing.
        const QList<Attic::Entry> stored = {
            textEntry("at cutoff", cutoff),
            textEntry("just before", cutoff.addMSecs(-1)),
            textEntry("pinned old", cutoff.addDays(-365), true),
            textEntry("pinned absent", cutoff.addDays(-1), std::nullopt),
            textEntry("today", QDateTime::currentDateTimeUtc()),
        };
        writeHistory(Attic::encode(stored));
        const Attic::Loaded loaded = Attic().load();
        EXPECT_EQ(texts(loaded.kept), QStringList({"at cutoff", "pinned old", "today"}))
            << c.days;
        EXPECT_EQ(texts(loaded.dropped), QStringList({"just before", "pinned absent"})) << c.days;
    }
}

TEST_F(AtticTest, CutoffIsTheStartOfTheDayNDaysBack) {
    // The 90 day case crosses a year end: 30 March is day 89 of 2026, and 90 days before it is 30
    // December 2025.
    const QDate day(2026, 3, 30);
    EXPECT_EQ(Attic::cutoff(day, 14), QDateTime(QDate(2026, 3, 16), QTime(0, 0)));
    EXPECT_EQ(Attic::cutoff(day, 90), QDateTime(QDate(2025, 12, 30), QTime(0, 0)));
}

TEST_F(AtticTest, PicturesWhoseFileIsGoneAreDroppedEvenWhenPinned) {
    const QString present = makePicture(QStringLiteral("Clipboard present.png"));
    const QString gone = makePicture(QStringLiteral("Clipboard gone.png"));
    QFile::remove(gone);
    // This is a text that happens to hold the path of the missing picture. It must stay, since the
    // check for a file applies to picture entries and not to what a text says.
    Attic::Entry namesMissingFile = textEntry(gone, QDateTime::currentDateTimeUtc());
    const QList<Attic::Entry> stored = {pictureEntry(gone, true), pictureEntry(present, false),
                                        namesMissingFile, pictureEntry(gone, false)};
    const Attic::Loaded loaded = Attic::sortOut(stored, Attic::cutoff(QDate::currentDate(), 14));
    // The pinned picture is dropped like the unpinned one, because its content is gone. Both lists
    // keep the order of the input.
    EXPECT_EQ(loaded.kept, QList<Attic::Entry>({stored[1], stored[2]}));
    EXPECT_EQ(loaded.dropped, QList<Attic::Entry>({stored[0], stored[3]}));
}

TEST_F(AtticTest, CapKeepsAThousandUnpinnedAndEveryPinnedEntry) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime cutoff = Attic::cutoff(QDate::currentDate(), 14);
    const struct {
        const char* name;
        int unpinnedBefore;
        int pinned;
        int unpinnedAfter;
        // In the last case 500 unpinned entries come first, so 500 of the later 600 still fit
        // under the limit; with the 2 pinned that makes 1002 kept and 100 dropped.
        int expectedKept;
    } cases[] = {
        {"1000 unpinned", 1000, 0, 0, 1000},
        {"1001 unpinned", 1001, 0, 0, 1000},
        {"1000 unpinned, 1 pinned", 1000, 1, 0, 1001},
        {"1000 unpinned, 5 pinned at the end", 1000, 5, 0, 1005},
        {"1200 unpinned then 3 pinned", 1200, 3, 0, 1003},
        {"500 unpinned, 2 pinned, 600 unpinned", 500, 2, 600, 1002},
    };
    for (const auto& c : cases) {
        QList<Attic::Entry> stored;
        for (int i = 0; i < c.unpinnedBefore; ++i)
            stored.append(textEntry(QString::number(i), now));
        for (int i = 0; i < c.pinned; ++i)
            stored.append(textEntry(QStringLiteral("pinned %1").arg(i), now, true));
        for (int i = 0; i < c.unpinnedAfter; ++i)
            stored.append(textEntry(QStringLiteral("after %1").arg(i), now));
        const int total = int(stored.size());
        const Attic::Loaded loaded = Attic::sortOut(stored, cutoff);
        // The sizes are asserted first, which stops a wrong count before the long lists are
        // compared and printed.
        ASSERT_EQ(loaded.kept.size(), c.expectedKept) << c.name;
        ASSERT_EQ(loaded.dropped.size(), total - c.expectedKept) << c.name;
        int unpinnedKept = 0;
        for (const auto& entry : loaded.kept)
            unpinnedKept += entry.isPinned() ? 0 : 1;
        EXPECT_EQ(unpinnedKept, std::min(1000, c.unpinnedBefore + c.unpinnedAfter)) << c.name;
        // Kept entries stay in file order: the first 1000 unpinned ones and every pinned one.
        QList<Attic::Entry> expected;
        int unpinnedSoFar = 0;
        // The counter moves for unpinned entries alone, because the test for pinned comes first
        // and cuts the rest short. The 1000th unpinned entry sees 999 and stays; the next sees
        // 1000 and goes.
        for (const auto& entry : stored)
            if (entry.isPinned() || unpinnedSoFar++ < 1000)
                expected.append(entry);
        EXPECT_EQ(loaded.kept, expected) << c.name;
    }
}

TEST_F(AtticTest, CappedEntriesFollowTheOnesDroppedForAge) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime cutoff = Attic::cutoff(QDate::currentDate(), 14);
    QList<Attic::Entry> stored;
    for (int i = 0; i < 1002; ++i)
        stored.append(textEntry(QString::number(i), now));
    // The old entry is last in the list but comes out first among the dropped ones, so the order
    // of that list shows the reason for dropping before the position in the file.
    stored.append(textEntry(QStringLiteral("old"), cutoff.addDays(-1)));
    const Attic::Loaded loaded = Attic::sortOut(stored, cutoff);
    EXPECT_EQ(texts(loaded.dropped), QStringList({"old", "1000", "1001"}));
}

TEST_F(AtticTest, RepeatedIdentifiersKeepTheFirstEntry) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Attic::Entry first = textEntry(QStringLiteral("first"), now);
    Attic::Entry second = textEntry(QStringLiteral("second"), now);
    // The repeat is placed after another entry, so the check must cover the whole list and not
    // just neighbours.
    second.id = first.id;
    Attic::Entry other = textEntry(QStringLiteral("other"), now);
    writeHistory(Attic::encode({first, other, second}));
    const Attic::Loaded loaded = Attic().load();
    EXPECT_EQ(texts(loaded.kept), QStringList({"first", "other"}));
    // The repeat disappears without being reported as dropped.
    EXPECT_TRUE(loaded.dropped.isEmpty());
}

TEST_F(AtticTest, FilesThatAreNotAListOfEntriesReadAsNoCards) {
    // The stored date counts seconds from 2001, which is 978307200 in Unix time. A current date
    // keeps age from being the reason an entry is missing, and the 'f' format avoids an exponent.
    const QByteArray today = QByteArray::number(
        double(QDateTime::currentSecsSinceEpoch() - 978307200), 'f', 0);
    // Valid JSON is not enough: an object in place of the array, an entry without isCode and an id
    // that is not a uuid each give an empty result. Nothing is reported as dropped either, as no
    // entry was read.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty array", "[]"},
        {"empty file", ""},
        {"object", "{\"payload\":1}"},
        {"text without isCode",
         "[{\"payload\":{\"text\":{\"_0\":\"a\"}},\"origin\":{\"at\":" + today +
             "},\"id\":\"6E9A1B0C-1111-4222-8333-944455556666\"}]"},
        {"id not a uuid", "[{\"payload\":{\"text\":{\"_0\":\"a\",\"isCode\":false}},\"origin\":"
                          "{\"at\":" + today + "},\"id\":\"nope\"}]"},
        {"not json", "[{"},
    };
    for (const auto& c : cases) {
        writeHistory(c.bytes);
        const Attic::Loaded loaded = Attic().load();
        EXPECT_TRUE(loaded.kept.isEmpty()) << c.name;
        EXPECT_TRUE(loaded.dropped.isEmpty()) << c.name;
    }
}

TEST_F(AtticTest, LoadReadsEntriesWithoutPinnedAsUnpinned) {
    const QByteArray at = QByteArray::number(
        double(QDateTime::currentSecsSinceEpoch() - 978307200), 'f', 3);
    // The entry has no pinned field, and its id is in lower case while the check below uses
    // capitals; both spellings must give the same id.
    writeHistory("[{\"payload\":{\"text\":{\"_0\":\"a\",\"isCode\":true}},\"origin\":{\"at\":" + at +
                 ",\"app\":\"Term\"},\"id\":\"6e9a1b0c-1111-4222-8333-944455556666\","
                 "\"qrcodes\":[\"x\"],\"ocr\":\"\"}]");
    const Attic::Loaded loaded = Attic().load();
    ASSERT_EQ(loaded.kept.size(), 1);
    const Attic::Entry& entry = loaded.kept.first();
    // The absence is kept as such and not turned into false, though isPinned treats the two alike.
    EXPECT_FALSE(entry.pinned.has_value());
    EXPECT_FALSE(entry.isPinned());
    EXPECT_EQ(entry.payload, Payload::text(QStringLiteral("a"), true));
    EXPECT_EQ(entry.origin.app, QStringLiteral("Term"));
    EXPECT_EQ(entry.qrcodes, QStringList{QStringLiteral("x")});
    // The stored empty text must come back as a value that is empty: an absent value would not
    // compare equal to QString().
    EXPECT_EQ(entry.ocr, QString());
    EXPECT_EQ(entry.id, QUuid::fromString(QStringLiteral("6E9A1B0C-1111-4222-8333-944455556666")));
}

namespace {
// Qt takes a plain function as its message handler, which cannot carry state, so the warnings are
// collected in a global list.
QStringList capturedWarnings;
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Messages of other kinds are swallowed while this handler is installed.
    if (type == QtWarningMsg)
        capturedWarnings.append(message);
}
} // namespace

// A date that cannot be right must neither drop the entry (with its picture) as older than
// any retention, nor keep it past every retention: the entry stays, dated at the launch that
// read it, and the log says so.
TEST_F(AtticTest, AnEntryWhoseDateCannotBeRightIsKeptAndDatedNow) {
    const QDateTime yesterday = QDateTime::currentDateTimeUtc().addDays(-1);
    const QByteArray yesterdaySeconds = QByteArray::number(AppleDate::toSeconds(yesterday), 'f', 3);
    // The bad dates cover the future, near and far, values too large for a date in either
    // direction, and a moment before the count starts. Yesterday is the control that must pass
    // through unchanged.
    const struct {
        const char* name;
        QByteArray at;  // the stored seconds since 2001-01-01
        bool settled;   // dated now; else it keeps its own date
    } cases[] = {
        {"the year 9999", QByteArray::number(253402300799.0 - 978307200.0, 'f', 0), true},
        {"an hour ahead",
         QByteArray::number(AppleDate::toSeconds(QDateTime::currentDateTimeUtc().addSecs(3600)), 'f', 3),
         true},
        {"further ahead than any date holds", "1e300", true},
        {"further back than any date holds", "-1e300", true},
        {"a year before 2001", "-31536000", true},
        {"yesterday", yesterdaySeconds, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name is also the entry's text, so the check on the kept texts shows that the
        // right entry came back.
        writeHistory("[{\"payload\":{\"text\":{\"_0\":\"" + QByteArray(c.name) +
                     "\",\"isCode\":false}},\"origin\":{\"at\":" + c.at +
                     "},\"id\":\"6E9A1B0C-1111-4222-8333-944455556666\"}]");
        // The list is global, so warnings from the case before would otherwise be counted again.
        capturedWarnings.clear();
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
        const Attic::Loaded loaded = Attic().load();
        // The old handler is put back before any check, so a failing assertion cannot leave the
        // capturing one installed for later tests.
        qInstallMessageHandler(previous);
        const QDateTime after = QDateTime::currentDateTimeUtc();

        ASSERT_EQ(texts(loaded.kept), QStringList{c.name});
        EXPECT_TRUE(loaded.dropped.isEmpty());
        const QDateTime at = loaded.kept.first().origin.at;
        if (c.settled) {
            // The new date is the moment of loading, which is not known exactly, so it must lie
            // between the times taken just before and just after. The ends count because the clock
            // may not move in between.
            EXPECT_TRUE(at >= before && at <= after) << at.toString(Qt::ISODateWithMs).toStdString();
            ASSERT_EQ(capturedWarnings.size(), 1);
            EXPECT_TRUE(capturedWarnings.first().contains("1 entries")) << capturedWarnings.first().toStdString();
        } else {
            // The expected date is made from the same three-decimal text that went into the file,
            // so rounding affects both sides equally.
            EXPECT_EQ(at, AppleDate::fromSeconds(yesterdaySeconds.toDouble()));
            EXPECT_TRUE(capturedWarnings.isEmpty());
        }
    }
}

TEST_F(AtticTest, AnUndecodableFileIsSetAsideBeforeAnythingReplacesIt) {
    const QByteArray damaged = "[{\"payload\": broken";
    writeHistory(damaged);
    Attic attic;
    EXPECT_TRUE(attic.load().kept.isEmpty());
    // Loading alone moves the damaged file away; no save is needed for that.
    EXPECT_FALSE(QFileInfo::exists(attic.url()));

    const QStringList aside = QDir(AppPaths::dataFolder())
                                  .entryList({QStringLiteral("History.json.corrupt-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The suffix is eight digits, a dash and six digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^History\\.json\\.corrupt-\\d{8}-\\d{6}$"))
                    .match(aside.first())
                    .hasMatch())
        << aside.first().toStdString();
    const QString asidePath = AppPaths::dataPath(aside.first());
    EXPECT_EQ(test::modeOf(asidePath), 0600);
    QFile kept(asidePath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The bytes are unchanged, so the content can still be recovered by hand.
    EXPECT_EQ(kept.readAll(), damaged);

    attic.save({textEntry(QStringLiteral("new"), QDateTime::currentDateTimeUtc())});
    // A new Attic reads the file from disk, which shows that saving works normally once the
    // damaged file is out of the way.
    EXPECT_EQ(texts(Attic().load().kept), QStringList{"new"});
    EXPECT_TRUE(QFileInfo::exists(asidePath));
}

TEST_F(AtticTest, SaveRoundTripsEveryFieldWithPrivatePermissions) {
    // With no folder beforehand, the mode checked below can come from nothing but the save that
    // creates it.
    ASSERT_FALSE(QFileInfo::exists(AppPaths::dataFolder()));
    Attic::Entry full = textEntry(QStringLiteral("formatted"), QDateTime::currentDateTimeUtc());
    full.rich = RichText{QByteArray("{\\rtf1 x}"), QStringLiteral("<b>x</b>")};
    full.qrcodes = QStringList{QStringLiteral("https://example.org")};
    full.ocr = QStringLiteral("words");
    full.pinned = true;
    // The second entry leaves the optional fields empty, so the test covers absent values as well
    // as filled ones.
    const QList<Attic::Entry> entries = {full, textEntry(QStringLiteral("plain"), full.origin.at)};

    Attic attic;
    attic.save(entries);
    // The saving object holds the list at once; the file is checked separately through a new Attic
    // at the end.
    EXPECT_EQ(attic.entries(), entries);
    EXPECT_EQ(test::modeOf(AppPaths::dataFolder()), 0700);
    EXPECT_EQ(test::modeOf(attic.url()), 0600);
    EXPECT_EQ(Attic().load().kept, entries);
}

TEST_F(AtticTest, SaveLeavesAnExistingFolderAloneAndKeepsTheListWhenTheWriteFails) {
    QDir().mkpath(AppPaths::dataFolder());
    // This gives the folder mode 0755, wider than the 0700 used when save creates it, so any
    // tightening of an existing folder would show.
    QFile::setPermissions(AppPaths::dataFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    Attic attic;
    // A folder where the file should be makes the atomic rename fail.
    QDir().mkpath(attic.url());
    const QList<Attic::Entry> entries = {textEntry(QStringLiteral("x"), QDateTime::currentDateTimeUtc())};
    attic.save(entries);
    // The list in memory takes the new entries although nothing could be written, so a failed
    // write does not lose them while the program runs.
    EXPECT_EQ(attic.entries(), entries);
    EXPECT_TRUE(QFileInfo(attic.url()).isDir());
    EXPECT_EQ(test::modeOf(AppPaths::dataFolder()), 0755);
}

// Each save writes exactly the list it was given, also when most entries were saved before.
TEST_F(AtticTest, RepeatedSavesWriteTheCurrentEntriesOnly) {
    QList<Attic::Entry> entries;
    for (int i = 0; i < 5; ++i)
        entries.append(textEntry(QString::number(i), QDateTime::currentDateTimeUtc()));
    // The same object does both saves, so anything it remembers from the first could affect the
    // second.
    Attic attic;
    attic.save(entries);
    // The changed entries keep their ids, so recognising an entry by id alone would write its old
    // content. The indexes are used before the removal shifts them; afterwards the order is new,
    // 1, 2, 3, 4.
    entries[2].ocr = QStringLiteral("changed in place");
    entries[4].pinned = true;
    entries.removeAt(0);
    entries.prepend(textEntry(QStringLiteral("new"), QDateTime::currentDateTimeUtc()));
    attic.save(entries);
    QFile file(attic.url());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing bytes is stricter than loading: it would also show leftover entries that a load
    // might filter out. It relies on encode giving the same bytes for the same list.
    EXPECT_EQ(file.readAll(), Attic::encode(entries));
    EXPECT_EQ(Attic().load().kept, entries);
}

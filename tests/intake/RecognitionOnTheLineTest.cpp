// Real recognition wired into the line as the application wires it: what a picture card's
// picture says reaches the history and finds the card.
#include "core/Attic.h"
#include "core/Line.h"
#include "intake/Inbox.h"
#include "intake/PictureText.h"
#include "intake/QRScanner.h"
#include "intake/TextScanner.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "support/PictureFixtures.h"
#include "platform/StoreWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;
using namespace quillane::test;

namespace {

LineServices recognisingServices() {
    LineServices services;
    services.picturesContain = [](const QString& path) { return Inbox::contains(path); };
    services.sweepPictures = [](const QSet<QString>& keeping) { Inbox::sweep(keeping); };
    TextScanner::install(services);
    QRScanner::install(services);
    return services;
}

QList<Attic::Entry> historyFile() {
    StoreWriter::shared().flush(); // what the line handed the writer is on disk
    QFile file(Attic().url());
    return file.open(QIODevice::ReadOnly) ? Attic::decode(file.readAll()) : QList<Attic::Entry>();
}

// A screenshot with English and Chinese words beside a QR code.
QString writeScreenshot(const QString& name) {
    QList<PrintedLine> lines = column({"Quarterly invoice for the garden"}, {20, 40});
    lines += column({"你好世界，今天天气很好。"}, {20, 90}, chineseFont, 24);
    QImage picture = printed(lines, {900, 300});
    QPainter(&picture).drawImage(620, 20, qrCode("WIFI:S:HomeNet;T:WPA;;", 240));
    const QString path = Inbox::folder() + QLatin1Char('/') + name;
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

class RecognitionOnTheLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(AppPaths::dataFolder()).removeRecursively();
        for (const char* key :
             {"lineFilter", "linePinnedOnly", "lineDateFrom", "lineDateTo", "lineDeck"})
            Defaults::shared().remove(QString::fromLatin1(key));
        ASSERT_TRUE(Inbox::prepare());
    }

    static bool storedWithWords(const QUuid& id) {
        for (const Attic::Entry& entry : historyFile())
            if (entry.id == id)
                return entry.ocr.has_value() && entry.qrcodes.has_value();
        return false;
    }

    static void expectFoundBy(Line& line, const QUuid& id, const QStringList& queries) {
        for (const QString& query : queries) {
            line.setQuery(query);
            const QList<Tolped> found = line.matching();
            ASSERT_EQ(found.size(), 1) << query.toStdString();
            EXPECT_EQ(found.first().id, id) << query.toStdString();
        }
        line.setQuery(QString());
    }
};

} // namespace

TEST_F(RecognitionOnTheLineTest, AHungPicturesWordsAndCodeReachTheHistoryAndFindTheCard) {
    Line line(recognisingServices());
    line.hang(Payload::text(QStringLiteral("another card")), Origin(), true);
    const QUuid id = line.hang(
        Payload::image(QUrl::fromLocalFile(writeScreenshot("Clipboard 1.png"))), Origin(), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedWithWords(id); }, 60000));
    const Attic::Entry stored = historyFile().first();
    ASSERT_EQ(stored.id, id);
    EXPECT_TRUE(stored.ocr->contains("Quarterly invoice for the garden"))
        << stored.ocr->toStdString();
    EXPECT_TRUE(stored.ocr->contains("你好世界")) << stored.ocr->toStdString();
    EXPECT_EQ(stored.qrcodes, QStringList{"WIFI:S:HomeNet;T:WPA;;"});
    expectFoundBy(line, id, {"你好", "quarterly INVOICE", "homenet"});
}

// Cards restored at launch that were never read go to the cold queues.
TEST_F(RecognitionOnTheLineTest, ARestoredPictureNeverReadIsReadAtLaunch) {
    Attic::Entry entry;
    entry.id = QUuid::createUuid();
    entry.payload = Payload::image(QUrl::fromLocalFile(writeScreenshot("Clipboard 2.png")));
    entry.origin = Origin(std::nullopt, QDateTime::currentDateTimeUtc());
    Attic().save({entry});
    Line line(recognisingServices());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedWithWords(entry.id); }, 60000));
    expectFoundBy(line, entry.id, {"你好", "garden"});
}

// A picture read while the reading models are missing is not taken for one without words: it
// stays unread, and a later launch (the models there again) reads it.
TEST_F(RecognitionOnTheLineTest, APictureReadWithoutTheModelsStaysUnreadUntilALaterLaunch) {
    PictureText::languages(); // worked out while the models are there
    const QTemporaryDir empty;
    const QByteArray models = qgetenv("TESSDATA_PREFIX");
    qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
    QUuid id;
    {
        Line line(recognisingServices());
        id = line.hang(Payload::image(QUrl::fromLocalFile(writeScreenshot("Clipboard 4.png"))), Origin(), true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QList<Attic::Entry> stored = historyFile();
            return !stored.isEmpty() && stored.first().qrcodes.has_value();
        }, 60000)) << "the QR codes were never read";
        QTest::qWait(500);
        ASSERT_EQ(historyFile().size(), 1);
        EXPECT_FALSE(historyFile().first().ocr.has_value()) << "a failed reading was stored as no words";
    }
    if (models.isNull())
        qunsetenv("TESSDATA_PREFIX");
    else
        qputenv("TESSDATA_PREFIX", models);
    Line relaunched(recognisingServices());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedWithWords(id); }, 60000));
    EXPECT_TRUE(historyFile().first().ocr->contains("garden"));
}

// Only regular files are read: a FIFO named like a picture answers at once, and the queue
// goes on to the next picture.
TEST_F(RecognitionOnTheLineTest, AFifoNamedLikeAPictureAnswersAtOnce) {
    const QString fifo = Inbox::folder() + QStringLiteral("/x.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QUrl picture = QUrl::fromLocalFile(writeScreenshot("Clipboard 3.png"));
    std::optional<QString> fifoText, pictureText;
    std::optional<QStringList> fifoCodes, pictureCodes;
    for (const bool urgent : {true, false}) {
        fifoText.reset(), pictureText.reset(), fifoCodes.reset(), pictureCodes.reset();
        TextScanner::shared().scan(QUrl::fromLocalFile(fifo), urgent,
                                   [&](QString text) { fifoText = text; });
        TextScanner::shared().scan(picture, urgent, [&](QString text) { pictureText = text; });
        QRScanner::shared().scan(QUrl::fromLocalFile(fifo), urgent,
                                 [&](QStringList codes) { fifoCodes = codes; });
        QRScanner::shared().scan(picture, urgent, [&](QStringList codes) { pictureCodes = codes; });
        const bool answered = QTest::qWaitFor([&] { return pictureText && pictureCodes; }, 60000);
        // Were a reader stuck on the FIFO, this lets it go before the test ends.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        ASSERT_TRUE(answered) << "urgent " << urgent;
        EXPECT_EQ(fifoText, QString()) << "urgent " << urgent;
        EXPECT_EQ(fifoCodes, QStringList()) << "urgent " << urgent;
        EXPECT_TRUE(pictureText->contains("garden"));
        EXPECT_EQ(pictureCodes, QStringList{"WIFI:S:HomeNet;T:WPA;;"});
    }
}

#pragma once

#include "core/Attic.h"
#include "core/Line.h"
#include "core/QuillaneLog.h"
#include "support/LogLines.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "support/FileMode.h"
#include "platform/StoreWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <memory>
#include <sys/stat.h>

namespace quillane::test {

// What the line asked of the services around it, with the recognition answers held back
// until a test gives them.
struct ServiceLog {
    // Names of the sounds' events in playing order; played below holds the same calls in full.
    QStringList sounds;
    int closedSearches = 0;
    int registrations = 0;
    QList<Tolped> lastRegistered;
    QList<QUuid> refreshed;
    // One request for recognition. Just one of the two callbacks is filled in, the one that fits
    // qr, so a test must check qr before it answers.
    struct Scan {
        QUrl url;
        bool urgent;
        bool qr;
        LineServices::Answer<QStringList> answerCodes;
        LineServices::Answer<QString> answerText;
    };
    QList<Scan> scans;
    // Set by the line when it takes its services. Calling it with a picture's URL plays the part
    // of a markup save.
    std::function<void(const QUrl&)> markupHook;

    struct Copy {
        Payload payload;
        std::optional<RichText> rich;
        bool withFormatting;
    };
    QList<Copy> copies;
    QList<Payload> pastes;
    bool pasteSends = false;      // what the paste hook answers
    QList<LineServices::Question> questions;
    QList<std::pair<QString, QString>> alerts; // message, informative
    bool confirms = false;        // what the user answers
    QList<QList<std::pair<QUuid, Note>>> reconciled;
    std::optional<QString> playing; // the recording being played
    int playerStops = 0;
    struct Played {
        QString event;
        QString name;
        double volume;
    };
    QList<Played> played;
    bool soundExists = true;      // whether the sound player knows the name
};

// Each closure holds its own share of the log, so the log outlives whichever of the test and the
// line goes first. The answers are read at the time of the call, so a test can change confirms,
// pasteSends or soundExists after the line is built.
inline LineServices servicesLoggingTo(const std::shared_ptr<ServiceLog>& log) {
    LineServices services;
    services.playSound = [log](const QString& event, const QString& name, double volume) {
        // An unknown sound is refused before anything is logged, so sounds and played list just
        // what was really played.
        if (!log->soundExists)
            return false;
        log->sounds.append(event);
        log->played.append({event, name, volume});
        return true;
    };
    services.copyToPasteboard = [log](const Payload& payload, const std::optional<RichText>& rich,
                                      bool withFormatting) {
        log->copies.append({payload, rich, withFormatting});
        return true;
    };
    services.pasteIntoFront = [log](const Payload& payload, const std::optional<RichText>&) {
        // The attempt is recorded even when the answer is that nothing was sent.
        log->pastes.append(payload);
        return log->pasteSends;
    };
    services.confirm = [log](const LineServices::Question& question) {
        log->questions.append(question);
        return log->confirms;
    };
    services.alert = [log](const QString& message, const QString& informative) {
        log->alerts.append({message, informative});
    };
    services.reconcileReminders = [log](const QList<std::pair<QUuid, Note>>& notes) {
        log->reconciled.append(notes);
    };
    services.playingRecording = [log] { return log->playing; };
    services.stopPlayer = [log] {
        ++log->playerStops;
        // Once stopped, playingRecording answers with nothing, as a real player would.
        log->playing.reset();
    };
    services.closeSearch = [log] { ++log->closedSearches; };
    services.registerZoom = [log](const QList<Tolped>& cards) {
        ++log->registrations;
        log->lastRegistered = cards;
    };
    services.refreshZoom = [log](const Tolped& card) { log->refreshed.append(card.id); };
    services.scanQRCodes = [log](const QUrl& url, bool urgent, LineServices::Answer<QStringList> a) {
        // The callback is stored, not called, so no answer can arrive inside hang. Appending may
        // move the list's elements, so a reference to an earlier scan does not survive a new
        // request.
        log->scans.append({url, urgent, true, std::move(a), {}});
    };
    services.scanText = [log](const QUrl& url, bool urgent, LineServices::Answer<QString> a) {
        log->scans.append({url, urgent, false, {}, std::move(a)});
    };
    services.setMarkupSaveHook = [log](std::function<void(const QUrl&)> hook) {
        // A second line built on the same log replaces the first one's hook.
        log->markupHook = std::move(hook);
    };
    return services;
}

// A real PNG of the given size in the pictures folder.
inline QString makePicture(const QString& name, QSize size = {8, 8}) {
    // The folder lies inside the data folder that resetData removes, so pictures must be made
    // after the reset. The same name again overwrites the earlier picture.
    const QString folder = AppPaths::dataPath(QStringLiteral("Pictures"));
    AppPaths::makePrivateFolder(folder); // as the program makes its folders
    const QString path = folder + QLatin1Char('/') + name;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path, "PNG");
    return path;
}

// The default time is worked out anew at each call, so an entry counts as just copied unless a
// test gives it an age. The id is new each time too, even for equal text.
inline Attic::Entry storedText(const QString& text, bool pinned = false,
                               QDateTime at = QDateTime::currentDateTimeUtc()) {
    Attic::Entry entry;
    entry.payload = Payload::text(text);
    entry.origin = Origin(QStringLiteral("Editor"), at);
    entry.id = QUuid::createUuid();
    entry.pinned = pinned;
    return entry;
}

inline Attic::Entry storedPicture(const QString& path, bool pinned = false,
                                  QDateTime at = QDateTime::currentDateTimeUtc()) {
    Attic::Entry entry;
    entry.payload = Payload::image(QUrl::fromLocalFile(path));
    // A picture entry names no source application, unlike the text entries.
    entry.origin = Origin(std::nullopt, at);
    entry.id = QUuid::createUuid();
    entry.pinned = pinned;
    return entry;
}

inline QStringList textsOf(const QList<Tolped>& cards) {
    QStringList list;
    // Cards without text are listed by their file headline, so one list of strings can check the
    // order of mixed cards.
    for (const Tolped& card : cards)
        list.append(card.payload.asText() ? card.payload.asText()->text
                                          : card.payload.fileHeadline());
    return list;
}

inline QStringList textsOf(const QList<Attic::Entry>& entries) {
    QStringList list;
    for (const Attic::Entry& entry : entries)
        list.append(entry.payload.asText() ? entry.payload.asText()->text
                                           : entry.payload.fileHeadline());
    return list;
}

// What "History.json" holds right now, without the retention rules.
inline QList<Attic::Entry> historyFile() {
    StoreWriter::shared().flush(); // what the line handed the writer is on disk
    QFile file(Attic().url());
    // No file yet reads as an empty history.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Attic::decode(file.readAll());
}

// Must run before a line is built, because the line takes its settings and stored cards at that
// point.
inline void resetData() {
    StoreWriter::shared().flush(); // a save of the last test's line must not land afterwards
    QDir(AppPaths::dataFolder()).removeRecursively();
    // Settings live outside the data folder and are removed one by one. A key that a test sets and
    // that is not listed here has to be removed by the test itself, or it carries over into the
    // next one.
    for (const char* key : {"retentionDays", "lineDeck", "ropeMark.off.note", "ropeMark.off.prop",
                            "lineFilter", "linePinnedOnly", "lineRecordingsOnly", "lineNoteTints",
                            "lineNoteTint", "lineDateFrom", "lineDateTo", "copyWithFormatting",
                            "sound.hang", "sound.remove", "sound.reminder", "soundOff",
                            "reminderAnswersSettled"})
        Defaults::shared().remove(QString::fromLatin1(key));
}

} // namespace quillane::test

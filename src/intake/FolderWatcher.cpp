/*
 * Turns repeated listings of one folder into a baseline and then into single reports of new
 * pictures. start() resolves the entry's bookmark and gives the path to the scanner, which answers
 * through the hooks set in the constructor. Each listing ends in adopt(), where an unset known_
 * leads to the baseline and a set one to a report. stop() leaves known_ alone, so a watcher
 * started again reports what came in meanwhile instead of taking a new baseline.
 */
#include "intake/FolderWatcher.h"

#include "core/CallIfSet.h"
#include "core/QuillaneLog.h"
#include "platform/SystemLog.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace quillane {

namespace {

constexpr int namesInBaseline = 5;

QStringList namesOf(const QList<FolderEntry>& files) {
    QStringList names;
    names.reserve(files.size());
    for (const FolderEntry& file : files)
        names.append(file.name);
    return names;
}

} // namespace

// The text after the last dot decides: "a.b.PNG" gives "png" and passes, while "png" without a dot
// and "a." with nothing after it both fail.
bool FolderWatcher::isPicture(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && imageExtensions.contains(name.mid(dot + 1).toLower());
}

FolderWatcher::FolderWatcher(const FolderWatchStore::Entry& entry,
                             std::function<void(const QString&)> onNew, QObject* parent)
    : QObject(parent), entry_(entry), onNew_(std::move(onNew)) {
    FolderScanner::Hooks hooks;
    hooks.wanted = &FolderWatcher::isPicture;
    hooks.watching = [this] { beginWatching(); };
    hooks.openFailed = [this](const QString& why) { cannotOpen(why); };
    hooks.changeReported = [this] { log(entry_.name + QStringLiteral(" reported a change")); };
    // Hands out a copy, so a later change to known_ does not reach the set the scanner got. QSet
    // is implicitly shared, which keeps the copy cheap.
    hooks.known = [this] { return known_; };
    hooks.listed = [this](std::optional<FolderScanner::Scan> scan) { adopt(std::move(scan)); };
    scanner_ = new FolderScanner(std::move(hooks), this);
}

void FolderWatcher::log(const QString& text) const {
    QuillaneLog::write(QStringLiteral("Folder watch: ") + text);
}

void FolderWatcher::start() {
    // The bookmark is resolved only when the scanner is idle, so a running watch never has its
    // folder swapped.
    if (scanner_->isWatching() || scanner_->isOpening()) {
        scanner_->start();
        return;
    }
    const std::optional<QString> folder = FolderWatchStore::resolve(entry_.bookmark);
    if (!folder) {
        // Nothing in this class clears stale_ again; FolderWatchers::sync() drops a stale watcher
        // and may start a fresh one for the same entry.
        stale_ = true;
        log(entry_.name + QStringLiteral(" cannot be resolved, the ticket has gone stale"));
        qCWarning(lineLog, "Watched folder is no longer reachable: %s",
                  qUtf8Printable(entry_.name));
        return;
    }
    scopeURL_ = folder;
    scanner_->setFolder(*folder);
    scanner_->start();
}

void FolderWatcher::cannotOpen(const QString& why) {
    stale_ = true;
    log(QStringLiteral("cannot open ") + entry_.name + QStringLiteral(" for watching"));
    qCWarning(lineLog, "Cannot watch %s: %s", qUtf8Printable(entry_.name), qUtf8Printable(why));
}

void FolderWatcher::beginWatching() {
    log(QStringLiteral("watching ") + entry_.name + QStringLiteral(" at ") +
        scopeURL_.value_or(QStringLiteral("?")));
    startHeartbeat();
}

void FolderWatcher::startHeartbeat() {
    if (heartbeat_)
        return;
    heartbeat_ = new QTimer(this);
    heartbeat_->setInterval(heartbeatMs);
    connect(heartbeat_, &QTimer::timeout, this, &FolderWatcher::heartbeat);
    heartbeat_->start();
}

void FolderWatcher::heartbeat() {
    // The flag outlives stop(), so this line is logged once per watcher, not once per start.
    if (!heartbeatTicked_) {
        heartbeatTicked_ = true;
        log(entry_.name + QStringLiteral(" heartbeat is up, listing every 30s"));
    }
    refresh();
}

void FolderWatcher::stop() {
    scanner_->stop();
    delete heartbeat_;
    // startHeartbeat() does nothing while the pointer is set, so without this a restarted watcher
    // would have no timer.
    heartbeat_ = nullptr;
    scopeURL_.reset();
}

void FolderWatcher::refresh() {
    scanner_->refresh();
}

void FolderWatcher::adopt(std::optional<FolderScanner::Scan> scan) {
    // A folder that could not be listed tells nothing: what was known stays known, so a
    // network folder coming back is not taken for a folder full of new pictures.
    if (!scan) {
        emit looked(false);
        return;
    }
    // Tests whether a set is there, not whether it holds anything: an empty folder leaves an empty
    // set as its baseline, and its first picture is then reported.
    if (known_)
        reportNew(*scan);
    else
        takeBaseline(*scan);
    emit looked(true);
}

void FolderWatcher::takeBaseline(FolderScanner::Scan& scan) {
    // Takes the end of the list: of 12 files it starts at 7 and names five; for 3 files the
    // difference is -2, raised to 0, and all three are named.
    const qsizetype from = std::max<qsizetype>(0, scan.files.size() - namesInBaseline);
    const QStringList newest = namesOf(scan.files.mid(from));
    // Built by joining, not arg(): a folder or file name may hold "%1".
    log(entry_.name + QStringLiteral(" baseline ") + QString::number(scan.files.size()) +
        QStringLiteral(" picture(s), newest: ") + newest.join(QStringLiteral(", ")));
    known_ = std::move(scan.paths);
}

// The listing left out what was known already.
void FolderWatcher::reportNew(FolderScanner::Scan& scan) {
    const QList<FolderEntry> settled = settled_.settle(scan.files, scan.endings);
    FolderScanner::release(std::move(*known_));
    // Replaced, not merged: a path missing from this listing is forgotten and counts as new if it
    // comes back. Held paths are taken out again below, so that the next listing brings them up
    // once more.
    known_ = std::move(scan.paths);
    for (const QString& path : settled_.heldPaths())
        known_->remove(path);

    if (!settled.isEmpty())
        log(QString::number(settled.size()) + QStringLiteral(" new picture(s) in ") + entry_.name +
            QStringLiteral(": ") + namesOf(settled).join(QStringLiteral(", ")));
    // Members are used again after these callbacks, so a callback must not delete the watcher on
    // the spot; FolderWatchers::sync() uses deleteLater() for that reason.
    for (const FolderEntry& file : settled)
        callIfSet(onNew_, file.path);
    // Without this a held file would wait for the next change event or heartbeat.
    if (settled_.wantsLookSoon())
        scanner_->lookAgainSoon();
}

} // namespace quillane

#include "core/Line.h"

#include "core/LinePaging.h"
#include "platform/Defaults.h"
#include "platform/NotificationBus.h"
#include "platform/SystemLog.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>

namespace quillane {

namespace {

template <typename Hook, typename... Args>
void callIfSet(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

// --- Raw names ---

QString Line::rawValue(Deck deck) {
    return deck == Deck::notes ? QStringLiteral("notes") : QStringLiteral("clipboard");
}

Line::Deck Line::deckFromRawValue(const QString& raw) {
    return raw == QLatin1String("notes") ? Deck::notes : Deck::clipboard;
}

QString Line::rawValue(Filter filter) {
    switch (filter) {
    case Filter::all: return QStringLiteral("all");
    case Filter::text: return QStringLiteral("text");
    case Filter::link: return QStringLiteral("link");
    case Filter::colour: return QStringLiteral("colour");
    case Filter::image: return QStringLiteral("image");
    case Filter::file: return QStringLiteral("file");
    }
    return QStringLiteral("all");
}

std::optional<Line::Filter> Line::filterFromRawValue(const QString& raw) {
    for (Filter filter : {Filter::all, Filter::text, Filter::link, Filter::colour, Filter::image,
                          Filter::file})
        if (rawValue(filter) == raw)
            return filter;
    return std::nullopt;
}

QString Line::rawValue(SoundEvent event) {
    switch (event) {
    case SoundEvent::hang: return QStringLiteral("hang");
    case SoundEvent::remove: return QStringLiteral("remove");
    case SoundEvent::reminder: return QStringLiteral("reminder");
    }
    return QStringLiteral("hang");
}

// --- Start-up ---

Line::Line(LineServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)),
      thumbnails_([this](const QUuid& id, const QUrl& url, std::shared_ptr<const QImage> thumb) {
          storeThumbnail(id, url, std::move(thumb));
      }) {
    Defaults& defaults = Defaults::shared();
    deck_ = deckFromRawValue(defaults.stringValue(QStringLiteral("lineDeck")));
    showsNoteMark_ = !defaults.boolValue(QStringLiteral("ropeMark.off.note"));
    showsPropMark_ = !defaults.boolValue(QStringLiteral("ropeMark.off.prop"));

    restore();
    installMarkupSaveHook();

    gustTimer_.setSingleShot(true);
    connect(&gustTimer_, &QTimer::timeout, this, &Line::blowGust);
    scheduleGust();
}

Line::~Line() = default;

void Line::installMarkupSaveHook() {
    callIfSet(services_.setMarkupSaveHook, [line = QPointer<Line>(this)](const QUrl& url) {
        if (line)
            line->reloadThumbnail(url);
    });
}

void Line::restore() {
    const QList<Attic::Entry> kept = sweepNow();
    items_.reserve(kept.size());
    for (const Attic::Entry& entry : kept)
        items_.append(cardFor(entry));
    for (const Tolped& card : std::as_const(items_)) {
        const Payload::Image* image = card.payload.asImage();
        if (!image)
            continue;
        thumbnails_.request(card.id, image->url, false);
        if (!card.qrcodes)
            requestQRCodes(card.id, image->url, false);
        if (!card.ocr)
            requestText(card.id, image->url, false);
    }
    if (!items_.isEmpty())
        emit itemsChanged();
    registerZoom();
}

Tolped Line::cardFor(const Attic::Entry& entry) const {
    Tolped card;
    card.id = entry.id;
    card.payload = entry.payload;
    card.origin = entry.origin;
    card.rich = entry.rich;
    card.tilt = randomTilt();
    card.pinned = entry.isPinned();
    card.qrcodes = entry.qrcodes;
    card.ocr = entry.ocr;
    return card;
}

Attic::Entry Line::entryFor(const Tolped& card) {
    return Attic::Entry{card.payload, card.origin, card.id,      card.rich,
                        card.pinned,  card.qrcodes, card.ocr};
}

double Line::randomTilt() {
    return -maxTilt + 2 * maxTilt * QRandomGenerator::global()->generateDouble();
}

// --- The history ---

void Line::save() {
    QList<Attic::Entry> entries;
    entries.reserve(items_.size() + attic_.entries().size());
    QSet<QUuid> onTheLine;
    onTheLine.reserve(items_.size());
    for (const Tolped& card : std::as_const(items_)) {
        if (card.falling)
            continue;
        entries.append(entryFor(card));
        onTheLine.insert(card.id);
    }
    for (const Attic::Entry& stored : attic_.entries())
        if (!onTheLine.contains(stored.id))
            entries.append(stored);
    attic_.save(entries);
}

void Line::scheduleSave() {
    if (readSavePending_)
        return;
    readSavePending_ = true;
    QTimer::singleShot(recognitionSaveDelay, this, [this] {
        readSavePending_ = false;
        save();
    });
}

void Line::forget(const Payload& payload) {
    QList<Attic::Entry> rest = attic_.entries();
    const qsizetype removed =
        rest.removeIf([&](const Attic::Entry& entry) { return entry.payload == payload; });
    if (removed > 0)
        attic_.save(rest);
}

QList<Attic::Entry> Line::sweepNow() {
    const Attic::Loaded loaded = attic_.load();
    if (loaded.kept.isEmpty() && loaded.dropped.isEmpty())
        return {};
    if (!QFileInfo::exists(attic_.url()))
        return loaded.kept;

    // A picture that a kept entry or a card on the line still shows is never let go.
    QSet<QString> claimed = claimedPaths();
    QSet<QString> keeping;
    for (const Attic::Entry& entry : loaded.kept) {
        for (const QUrl& url : urlsOf(entry.payload))
            claimed.insert(cleanPath(url));
        if (const Payload::Image* image = entry.payload.asImage())
            keeping.insert(image->url.toLocalFile());
    }
    for (const Attic::Entry& entry : loaded.dropped)
        letGo(entry, claimed);
    for (const Tolped& card : std::as_const(items_))
        if (const Payload::Image* image = card.payload.asImage(); image && !card.falling)
            keeping.insert(image->url.toLocalFile());
    callIfSet(services_.sweepPictures, keeping);

    if (!loaded.kept.isEmpty())
        attic_.save(loaded.kept);
    return loaded.kept;
}

void Line::letGo(const Attic::Entry& entry, const QSet<QString>& claimed) {
    const Payload::Image* image = entry.payload.asImage();
    if (!image || !services_.picturesContain)
        return;
    const QString path = cleanPath(image->url);
    if (!services_.picturesContain(path) || !QFileInfo::exists(path) || claimed.contains(path))
        return;
    QString error;
    if (Trash::moveToTrash(path, &error))
        qCInfo(lineLog, "Let go %s — past %d days", qUtf8Printable(QFileInfo(path).fileName()),
               Attic::retentionDays());
    else
        qCWarning(lineLog, "Could not let go %s: %s", qUtf8Printable(path),
                  qUtf8Printable(error));
}

// --- Hanging and taking down ---

QUuid Line::hang(const Payload& payload, const Origin& origin, bool quietly, bool flying,
                 std::optional<RichText> rich) {
    const auto equal = std::find_if(items_.begin(), items_.end(), [&](const Tolped& card) {
        return !card.falling && !card.pinned && card.payload == payload;
    });
    const bool isNew = equal == items_.end();
    Tolped card;
    if (isNew) {
        card.payload = payload;
        card.origin = origin;
        card.rich = std::move(rich);
        card.tilt = randomTilt();
        card.flying = flying;
    } else {
        card = std::move(*equal);
        items_.erase(equal);
        card.origin = origin;
        card.rich = std::move(rich);
    }
    const QUuid id = card.id;
    items_.prepend(std::move(card));
    emit itemsChanged();

    NotificationBus::shared().post(filterCollapsed);
    if (!activeQuery().isEmpty()) {
        if (services_.closeSearch) {
            services_.closeSearch();
        } else {
            setIsSearching(false);
            setQuery(QString());
        }
    }
    setPanOffset(0);
    save();
    if (!quietly)
        play(SoundEvent::hang);
    if (const Payload::Image* image = payload.asImage(); image && isNew) {
        thumbnails_.request(id, image->url, true);
        requestQRCodes(id, image->url, true);
        requestText(id, image->url, true);
    }
    registerZoom();
    return id;
}

void Line::drop(const QUuid& id, bool quietly) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].falling)
        return;
    forget(items_[index].payload);
    items_[index].falling = true;
    emit itemsChanged();
    hitRects_.remove(id);
    save();
    if (!quietly)
        play(SoundEvent::remove);
    QTimer::singleShot(fallDuration, this, [this, id] { removeFallen(id); });
}

void Line::removeFallen(const QUuid& id) {
    if (items_.removeIf([&](const Tolped& card) { return card.id == id; }) > 0)
        emit itemsChanged();
}

void Line::staggered(const QList<QUuid>& ids,
                     const std::function<void(const QUuid&, bool)>& step) {
    for (qsizetype k = 0; k < ids.size(); ++k) {
        const QUuid id = ids[k];
        QTimer::singleShot(takeDownStep * k, this, [step, id, k] { step(id, k > 0); });
    }
}

void Line::clear(Deck deck) {
    QList<QUuid> ids;
    for (const Tolped& card : deck == Deck::notes ? notes_ : items_)
        if (!card.falling && !card.pinned)
            ids.append(card.id);
    staggered(ids, [this](const QUuid& id, bool quietly) { takeDown(id, quietly); });
}

void Line::takeDown(const QUuid& id, bool quietly) {
    if (isInInbox(id))
        trash(id, quietly);
    else
        drop(id, quietly);
}

void Line::discardMissing() {
    QList<QUuid> ids;
    for (const Tolped& card : onLine()) {
        if (card.falling)
            continue;
        const QList<QUrl> urls = urlsOf(card.payload);
        if (std::any_of(urls.begin(), urls.end(),
                        [](const QUrl& url) { return !QFileInfo::exists(url.toLocalFile()); }))
            ids.append(card.id);
    }
    staggered(ids, [this](const QUuid& id, bool quietly) { drop(id, quietly); });
}

void Line::prune() {
    QList<QUuid> gone;
    for (const Tolped& card : std::as_const(items_)) {
        // A pinned card is one the user asked to keep: a file moved away does not undo that.
        if (card.falling || card.pinned)
            continue;
        const std::optional<QUrl> url = card.url();
        if (url && !QFileInfo::exists(url->toLocalFile()))
            gone.append(card.id);
    }
    for (const QUuid& id : std::as_const(gone))
        drop(id, true);
}

bool Line::isInInbox(const QUuid& id) const {
    const qsizetype index = indexOf(id);
    if (index < 0 || !services_.picturesContain)
        return false;
    const std::optional<QUrl> url = items_[index].url();
    return url && services_.picturesContain(cleanPath(*url));
}

bool Line::trash(const QUuid& id, bool quietly) {
    const qsizetype index = indexOf(id);
    if (index < 0 || !items_[index].url())
        return false;
    const QString path = cleanPath(*items_[index].url());
    if (claimedPaths(id).contains(path)) {
        // Another card still shows this file: only this card comes down.
        if (!quietly)
            play(SoundEvent::remove);
        drop(id, true);
        return false;
    }
    QString error;
    if (!Trash::moveToTrash(path, &error)) {
        qCWarning(lineLog, "Could not trash %s: %s", qUtf8Printable(path), qUtf8Printable(error));
        if (!quietly)
            callIfSet(services_.beep);
        return false;
    }
    qCInfo(lineLog, "Trashed %s", qUtf8Printable(QFileInfo(path).fileName()));
    if (!quietly)
        play(SoundEvent::remove);
    drop(id, true);
    return true;
}

void Line::play(SoundEvent event) { callIfSet(services_.playSound, rawValue(event)); }

// --- Recognition ---

void Line::requestQRCodes(const QUuid& id, const QUrl& url, bool urgent) {
    callIfSet(services_.scanQRCodes, url, urgent,
              [line = QPointer<Line>(this), id](QStringList codes) {
                  if (line)
                      line->setQRCodes(codes, id);
              });
}

void Line::requestText(const QUuid& id, const QUrl& url, bool urgent) {
    callIfSet(services_.scanText, url, urgent, [line = QPointer<Line>(this), id](QString text) {
        if (line)
            line->setText(text, id);
    });
}

void Line::setQRCodes(const QStringList& codes, const QUuid& id) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].qrcodes)
        return;
    items_[index].qrcodes = codes;
    emit itemsChanged();
    registerZoom();
    callIfSet(services_.refreshZoom, items_[index]);
    scheduleSave();
}

void Line::setText(const QString& text, const QUuid& id) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].ocr)
        return;
    items_[index].ocr = text;
    emit itemsChanged();
    scheduleSave();
}

void Line::registerZoom() { callIfSet(services_.registerZoom, items_); }

// --- The gust ---

void Line::scheduleGust() {
    const auto delay = QRandomGenerator::global()->bounded(int(gustMinimum.count()),
                                                           int(gustMaximum.count()) + 1);
    gustTimer_.start(delay);
}

void Line::blowGust() {
    if (!items_.isEmpty() && !draggingID_) {
        ++gust_;
        emit gustChanged();
    }
    scheduleGust();
}

// --- Paging ---

int Line::liveCount() const {
    const QList<Tolped>& cards = onLine();
    return int(std::count_if(cards.begin(), cards.end(),
                             [](const Tolped& card) { return !card.falling; }));
}

QList<Tolped> Line::matching() const {
    QList<Tolped> live;
    live.reserve(onLine().size());
    for (const Tolped& card : onLine())
        if (!card.falling)
            live.append(card);
    return live;
}

QList<Tolped> Line::visibleItems(int fits) const {
    const QList<Tolped> cards = matching();
    const int start = LinePaging::pageStart(panOffset_, int(cards.size()), fits);
    return cards.mid(start, std::max(fits, 1));
}

bool Line::centre(const QUuid& id, int fits) {
    const QList<Tolped> cards = matching();
    const auto found = std::find_if(cards.begin(), cards.end(),
                                    [&](const Tolped& card) { return card.id == id; });
    if (found == cards.end())
        return false;
    const std::optional<int> offset = LinePaging::centredOffset(
        panOffset_, int(found - cards.begin()), int(cards.size()), fits);
    if (!offset)
        return false;
    setPanOffset(*offset);
    return true;
}

void Line::pan(int by, int fits) {
    panOffset_ = LinePaging::panned(panOffset_, by, int(matching().size()), fits);
    emit panOffsetChanged();
}

void Line::setPanOffset(int offset) {
    if (panOffset_ == offset)
        return;
    panOffset_ = offset;
    emit panOffsetChanged();
}

// --- Thumbnails ---

void Line::reloadThumbnail(const QUrl& url) {
    for (const Tolped& card : std::as_const(items_)) {
        if (!card.falling && card.url() == url) {
            thumbnails_.request(card.id, url, true);
            return;
        }
    }
}

void Line::storeThumbnail(const QUuid& id, const QUrl& url, std::shared_ptr<const QImage> thumb) {
    const qsizetype index = indexOf(id);
    if (index < 0 || items_[index].url() != url)
        return;
    items_[index].thumb = std::move(thumb);
    emit itemsChanged();
}

// --- Flags set by the shell and the views ---

void Line::setDraggingID(std::optional<QUuid> id) {
    if (draggingID_ == id)
        return;
    draggingID_ = id;
    emit draggingIDChanged();
}

void Line::setPressedID(std::optional<QUuid> id) {
    if (pressedID_ == id)
        return;
    pressedID_ = id;
    emit pressedIDChanged();
}

void Line::setRevealed(bool revealed) {
    if (revealed_ == revealed)
        return;
    revealed_ = revealed;
    emit revealedChanged();
}

void Line::setPropped(bool propped) {
    if (propped_ == propped)
        return;
    propped_ = propped;
    emit proppedChanged();
}

void Line::setShowsNoteMark(bool shows) {
    if (showsNoteMark_ == shows)
        return;
    showsNoteMark_ = shows;
    emit showsNoteMarkChanged();
}

void Line::setShowsPropMark(bool shows) {
    if (showsPropMark_ == shows)
        return;
    showsPropMark_ = shows;
    emit showsPropMarkChanged();
}

void Line::setPagerRect(const QRectF& rect) {
    if (!rect.isNull())
        pagerRect_ = rect;
}

void Line::setPlusRect(const QRectF& rect) {
    if (!rect.isNull())
        plusRect_ = rect;
}

void Line::setQuery(const QString& query) {
    if (query_ == query)
        return;
    query_ = query;
    emit queryChanged();
    setPanOffset(0);
}

void Line::setIsSearching(bool searching) {
    if (isSearching_ == searching)
        return;
    isSearching_ = searching;
    emit isSearchingChanged();
}

// --- Helpers ---

qsizetype Line::indexOf(const QUuid& id) const {
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (items_[i].id == id)
            return i;
    return -1;
}

QList<QUrl> Line::urlsOf(const Payload& payload) {
    if (const Payload::Image* image = payload.asImage())
        return {image->url};
    if (const Payload::File* file = payload.asFile())
        return file->urls;
    return {};
}

QString Line::cleanPath(const QUrl& url) { return QDir::cleanPath(url.toLocalFile()); }

QSet<QString> Line::claimedPaths(const std::optional<QUuid>& except) const {
    QSet<QString> paths;
    for (const Tolped& card : std::as_const(items_)) {
        if (card.falling || card.id == except)
            continue;
        for (const QUrl& url : urlsOf(card.payload))
            paths.insert(cleanPath(url));
    }
    return paths;
}

} // namespace quillane

/*
 * Turns a capture's kind, rectangle and optional window ID into compact JSON and back, and keeps
 * one such record in Defaults. Writing goes through remember, store and encoded; reading goes
 * through stored and decoded. Decoding is all or nothing: one bad field makes the whole record
 * read as none, so callers never get a half-filled one.
 */
#include "capture/LastCapture.h"

#include "platform/Defaults.h"
#include "capture/WholeNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cmath>

namespace quillane {

namespace {

// The single table for both directions. The texts are the stored format, so renaming one makes
// records already saved under it unreadable. A kind without a row would be encoded with an empty
// name, which decoded turns down.
constexpr std::array<std::pair<LastCapture::Kind, const char*>, 6> kindNames{{
    {LastCapture::Kind::area, "area"},
    {LastCapture::Kind::window, "window"},
    {LastCapture::Kind::screen, "screen"},
    {LastCapture::Kind::long_, "long"},
    {LastCapture::Kind::words, "words"},
    {LastCapture::Kind::translate, "translate"},
}};

// Only real JSON numbers pass; a number written as a string doesn't. The limit itself is allowed:
// 1000000 passes, 1000001 doesn't.
bool isUsable(const QJsonValue& value) {
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && std::abs(number) <= LastCapture::largest;
}

std::optional<QPointF> pairOf(const QJsonValue& value) {
    const QJsonArray pair = value.toArray();
    if (!value.isArray() || pair.size() != 2 || !isUsable(pair[0]) || !isUsable(pair[1]))
        return std::nullopt;
    return QPointF(pair[0].toDouble(), pair[1].toDouble());
}

} // namespace

QString LastCapture::name(Kind kind) {
    for (const auto& [each, text] : kindNames)
        if (each == kind)
            return QString::fromLatin1(text);
    return {};
}

std::optional<LastCapture::Kind> LastCapture::kindNamed(const QString& name) {
    for (const auto& [kind, text] : kindNames)
        if (name == QLatin1String(text))
            return kind;
    return std::nullopt;
}

QByteArray LastCapture::encoded() const {
    QJsonObject object{
        {QStringLiteral("kind"), name(kind)},
        {QStringLiteral("rect"), QJsonArray{QJsonArray{rect.x(), rect.y()},
                                            QJsonArray{rect.width(), rect.height()}}},
    };
    // The field is left out, not written as null, when there is no ID: decoded accepts a missing
    // windowID but rejects a null one. The cast to qint64 picks a type QJsonValue can be built
    // from and holds every quint32.
    if (windowID)
        object.insert(QStringLiteral("windowID"), qint64(*windowID));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<LastCapture> LastCapture::decoded(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<Kind> kind = kindNamed(object.value(QStringLiteral("kind")).toString());
    const QJsonArray rect = object.value(QStringLiteral("rect")).toArray();
    if (!kind || rect.size() != 2)
        return std::nullopt;
    const std::optional<QPointF> origin = pairOf(rect[0]);
    const std::optional<QPointF> size = pairOf(rect[1]);
    if (!origin || !size)
        return std::nullopt;
    LastCapture record{*kind, QRectF(*origin, QSizeF(size->x(), size->y())), std::nullopt};
    if (object.contains(QStringLiteral("windowID"))) {
        const QJsonValue id = object.value(QStringLiteral("windowID"));
        // JSON numbers arrive as doubles, so the range and wholeness are checked before the cast.
        // 4294967295 is the greatest quint32; 12.5, -1 and 4294967296 each make the record
        // unreadable.
        const double number = id.toDouble(-1);
        if (!id.isDouble() || number < 0 || number > 4294967295.0 || std::floor(number) != number)
            return std::nullopt;
        record.windowID = quint32(number);
    }
    return record;
}

std::optional<LastCapture> LastCapture::stored() {
    const std::optional<QByteArray> bytes = Defaults::shared().data(key);
    return bytes ? decoded(*bytes) : std::nullopt;
}

void LastCapture::store(const std::optional<LastCapture>& record) {
    if (record)
        Defaults::shared().set(key, record->encoded());
    else
        Defaults::shared().remove(key);
}

void LastCapture::remember(Kind kind, const QRectF& rect, std::optional<quint32> windowID) {
    if (rect.width() < 1 || rect.height() < 1)
        return;
    // An ID passed with any other kind is dropped, so records made here carry one only for a
    // window.
    store(LastCapture{kind, rect, kind == Kind::window ? windowID : std::nullopt});
}

QString LastCapture::description() const {
    return name(kind) + QLatin1Char(' ') + wholeSize(rect) + QStringLiteral(" at ") +
           wholeNumber(rect.x()) + QLatin1Char(',') + wholeNumber(rect.y());
}

} // namespace quillane

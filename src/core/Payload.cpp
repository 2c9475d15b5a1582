/*
 * Builds, inspects and serialises the variant that holds a card's content. The factories each wrap
 * one alternative, kind() turns the variant's index into the enum, and the readers either switch
 * on it or ask for one alternative by pointer. toJson and fromJson meet in the key constants
 * below. The path helpers serve fileHeadline, the colour helpers colorValue, and the JSON helpers
 * throw DecodeError so that fromJson can read straight through without checking results.
 */
#include "core/Payload.h"

#include "core/DecodeError.h"

#include <QJsonArray>
#include <QSet>

namespace quillane {

namespace {

// These strings are the written format: change one and fromJson no longer reads JSON written with
// the old key.
const QString imageKey = QStringLiteral("image");
const QString textKey = QStringLiteral("text");
const QString fileKey = QStringLiteral("file");
const QString noteKey = QStringLiteral("note");
const QString valueKey = QStringLiteral("_0");
const QString isCodeKey = QStringLiteral("isCode");

constexpr qsizetype maxColorLength = 40;

// The last component of a path, ignoring trailing slashes ("/a/b/" gives "b", "/" gives "/").
QString lastPathComponent(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == QLatin1Char('/'))
        --end;
    // For an empty path end is 0, so path[0] is not read.
    if (end == 1 && path[0] == QLatin1Char('/'))
        return QStringLiteral("/");
    // Searching back from end - 1 passes over trailing slashes: for "/a/b/" end is 4 and slash is
    // 2, so mid(3, 1) gives "b". With no slash the index is -1 and the whole name comes back.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    return path.mid(slash + 1, end - slash - 1);
}

// Cuts at the slash before the last component: "/a/b/" gives "/a". A path such as "/a" (slash at
// 0) and a bare name (slash at -1) both give "/".
QString parentPath(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == QLatin1Char('/'))
        --end;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    if (slash <= 0)
        return QStringLiteral("/");
    return path.left(slash);
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Takes either letter case; -1 marks anything that is not a hexadecimal digit.
int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Expects the digits without the "#". They are all checked first, so the -1 of hexDigitValue
// cannot enter the sums below. Any length other than 3 or 6, zero included, gives nothing.
std::optional<QColor> colorFromHex(QStringView digits) {
    int values[6];
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (hexDigitValue(digits[i]) < 0)
            return std::nullopt;
    }
    if (digits.size() == 3) {
        // Each short digit is doubled: "abc" becomes aa, bb, cc, which is 170, 187, 204.
        for (int i = 0; i < 3; ++i)
            values[2 * i] = values[2 * i + 1] = hexDigitValue(digits[i]);
    } else if (digits.size() == 6) {
        for (int i = 0; i < 6; ++i)
            values[i] = hexDigitValue(digits[i]);
    } else {
        return std::nullopt;
    }
    return QColor(values[0] * 16 + values[1], values[2] * 16 + values[3], values[4] * 16 + values[5]);
}

// One "rgb(…)" component: digits only, 0 to 255, spaces and tabs around it allowed.
std::optional<int> rgbComponent(QStringView field) {
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!field.isEmpty() && isBlank(field.front()))
        field = field.mid(1);
    while (!field.isEmpty() && isBlank(field.back()))
        field.chop(1);
    if (field.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : field) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Testing after each digit keeps value at 2559 or less (255 * 10 + 9), so a long run of
        // digits cannot overflow the int.
        if (value > 255)
            return std::nullopt;
    }
    return value;
}

std::optional<QColor> colorFromRgb(QStringView text) {
    if (!text.startsWith(u"rgb(", Qt::CaseInsensitive) || !text.endsWith(u')'))
        return std::nullopt;
    // Drops the four characters of "rgb(" and the closing bracket: "rgb(1, 2, 3)" has 12, which
    // leaves the 7 of "1, 2, 3".
    const QStringView inner = text.mid(4, text.size() - 5);
    int components[3];
    int count = 0;
    for (QStringView field : inner.tokenize(u',', Qt::SkipEmptyParts)) {
        // A fourth field must be refused before it is stored, as components has room for three.
        if (count == 3)
            return std::nullopt;
        const std::optional<int> value = rgbComponent(field);
        if (!value)
            return std::nullopt;
        components[count++] = *value;
    }
    if (count != 3)
        return std::nullopt;
    return QColor(components[0], components[1], components[2]);
}

// The result points into the text's own buffer, so the text must outlive it and stay unchanged.
QStringView trimmedView(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].isSpace())
        ++first;
    while (last > first && text[last - 1].isSpace())
        --last;
    return QStringView(text).mid(first, last - first);
}

QJsonObject requireObject(const QJsonValue& json, const char* what) {
    if (!json.isObject())
        throw DecodeError(std::string("Expected ") + what + " object.");
    return json.toObject();
}

// Strict mode refuses malformed URLs that Qt's default tolerant mode would try to repair.
QUrl urlFromJson(const QJsonValue& json) {
    if (!json.isString())
        throw DecodeError("Expected a URL string.");
    const QString string = json.toString();
    const QUrl url(string, QUrl::StrictMode);
    if (string.isEmpty() || !url.isValid())
        throw DecodeError("Invalid URL string: " + string.toStdString());
    return url;
}

QJsonValue requireValue(const QJsonObject& inner, const QString& key, const QString& caseName) {
    const QJsonValue value = inner.value(key);
    // Only a missing key is undefined; a stored null gets through and is left to the caller.
    if (value.isUndefined())
        throw DecodeError("No value for key \"" + key.toStdString() + "\" in the \""
                          + caseName.toStdString() + "\" payload.");
    return value;
}

} // namespace

Payload Payload::image(QUrl url) {
    return Payload(Image{std::move(url)});
}

Payload Payload::text(QString text, bool isCode) {
    return Payload(Text{std::move(text), isCode});
}

Payload Payload::file(QList<QUrl> urls) {
    return Payload(File{std::move(urls)});
}

Payload Payload::note(Note note) {
    return Payload(NoteCase{std::move(note)});
}

Payload::Kind Payload::kind() const {
    // Kind must list its cases in the order of the alternatives in Value, because the index is
    // cast directly. A default-constructed Payload holds the first alternative, so it is an image
    // with an empty URL.
    return static_cast<Kind>(value_.index());
}

QString Payload::absoluteString(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

QList<QUrl> Payload::urls() const {
    if (const Image* image = asImage())
        return {image->url};
    if (const File* file = asFile())
        return file->urls;
    return {};
}

std::optional<QString> Payload::pasteboardString() const {
    switch (kind()) {
    case Kind::image:
        return absoluteString(asImage()->url);
    case Kind::text:
        return asText()->text;
    case Kind::file: {
        // One URL per line with no newline at the end; an empty list gives an empty string, not an
        // absent one.
        QStringList lines;
        for (const QUrl& url : asFile()->urls)
            lines.append(absoluteString(url));
        return lines.join(QLatin1Char('\n'));
    }
    case Kind::note:
        return asNote()->note.text;
    }
    return std::nullopt;
}

QString Payload::fileHeadline() const {
    const QList<QUrl> all = urls();
    if (all.isEmpty())
        return {};
    if (all.size() == 1)
        return lastPathComponent(all.first().path());

    // Folders are compared by their last name, not their whole path: "/a/docs/1" and "/b/docs/2"
    // share the headline "docs", while "/a/1" and "/b/2" give "2 places".
    QStringList folders;
    for (const QUrl& url : all) {
        const QString folder = lastPathComponent(parentPath(url.path()));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    if (folders.size() == 1)
        return folders.first();
    return QString::number(folders.size()) + QStringLiteral(" places");
}

std::optional<QUrl> Payload::fileURL() const {
    if (const Image* image = asImage())
        return image->url;
    // first() requires a non-empty list, and a file payload may hold none.
    if (const File* file = asFile(); file && !file->urls.isEmpty())
        return file->urls.first();
    return std::nullopt;
}

std::optional<Payload::ColorValue> Payload::colorValue() const {
    const Text* text = asText();
    if (!text)
        return std::nullopt;
    const QStringView trimmed = trimmedView(text->text);
    // Every colour form is plain ASCII, where characters and UTF-16 units are the same, so
    // the length test needs no character count.
    if (trimmed.size() > maxColorLength || trimmed.contains(u'\n'))
        return std::nullopt;

    // A leading "#" selects the hexadecimal form, passed on without the sign; everything else has
    // to be a complete "rgb(…)".
    const std::optional<QColor> color = trimmed.startsWith(u'#') ? colorFromHex(trimmed.mid(1))
                                                                  : colorFromRgb(trimmed);
    if (!color)
        return std::nullopt;
    return ColorValue{trimmed.toString(), *color};
}

QJsonObject Payload::toJson() const {
    QJsonObject inner;
    QString key;
    switch (kind()) {
    case Kind::image:
        key = imageKey;
        inner.insert(valueKey, absoluteString(asImage()->url));
        break;
    case Kind::text:
        key = textKey;
        inner.insert(valueKey, asText()->text);
        inner.insert(isCodeKey, asText()->isCode);
        break;
    case Kind::file: {
        key = fileKey;
        QJsonArray urls;
        for (const QUrl& url : asFile()->urls)
            urls.append(absoluteString(url));
        inner.insert(valueKey, urls);
        break;
    }
    case Kind::note:
        key = noteKey;
        inner.insert(valueKey, asNote()->note.toJson());
        break;
    }
    // A text "hi" becomes {"text": {"_0": "hi", "isCode": false}}.
    return QJsonObject{{key, inner}};
}

Payload Payload::fromJson(const QJsonValue& json) {
    const QJsonObject outer = requireObject(json, "a payload");
    QString found;
    int caseKeys = 0;
    for (const QString& key : {imageKey, textKey, fileKey, noteKey}) {
        if (outer.contains(key)) {
            found = key;
            ++caseKeys;
        }
    }
    // found is meaningful only when exactly one case key is present: with both "text" and "file"
    // it would hold the later one. Keys other than these four are not counted and do no harm.
    if (caseKeys != 1)
        throw DecodeError("Invalid number of keys found, expected one.");

    const QJsonObject inner = requireObject(outer.value(found), "a payload case");
    const QJsonValue value = requireValue(inner, valueKey, found);

    if (found == imageKey)
        return image(urlFromJson(value));
    if (found == textKey) {
        const QJsonValue isCode = requireValue(inner, isCodeKey, found);
        // The types are checked here because toString() and toBool() do not fail on a wrong type;
        // they return an empty string and false.
        if (!value.isString() || !isCode.isBool())
            throw DecodeError("Invalid value in the \"text\" payload.");
        return text(value.toString(), isCode.toBool());
    }
    if (found == fileKey) {
        if (!value.isArray())
            throw DecodeError("Expected an array of URLs in the \"file\" payload.");
        // One bad element throws and rejects the whole payload; an empty array is accepted.
        QList<QUrl> urls;
        for (const QJsonValue& element : value.toArray())
            urls.append(urlFromJson(element));
        return file(std::move(urls));
    }
    // The key count above leaves only the note case here.
    return note(Note::fromJson(value));
}

} // namespace quillane

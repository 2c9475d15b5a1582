/*
 * Derives what a card needs for drawing from its payload or file URL: size, font, paper, icon, and
 * whether it is a link or a picture. The functions keep no state apart from the constant paper
 * colours. File types are found in two ways: fileIconName lets Qt look at the file itself, while
 * isImageFile and ownFileIconPath match the extension.
 */
#include "core/PayloadCard.h"

#include "core/NoteCardLayout.h"
#include "platform/Appearance.h"
#include "core/VuxTokens.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QStringList>
#include <algorithm>
#include <array>

namespace quillane {

namespace {

const QString genericDataIcon = QStringLiteral("application-octet-stream");

constexpr std::array<QLatin1StringView, 5> linkSchemes{
    QLatin1StringView("http:"), QLatin1StringView("https:"), QLatin1StringView("ftp:"),
    QLatin1StringView("mailto:"), QLatin1StringView("file:")};

// The scheme runs up to the first colon, so a text that does not begin with one of ours
// cannot be a link, whatever else it holds.
bool startsWithLinkScheme(const QString& text) {
    return std::any_of(linkSchemes.begin(), linkSchemes.end(), [&](QLatin1StringView scheme) {
        return text.startsWith(scheme, Qt::CaseInsensitive);
    });
}

} // namespace

QColor PayloadCard::paper(bool dark) {
    static const QColor light = QColor::fromRgbF(0.985f, 0.98f, 0.968f);
    static const QColor darkPaper = QColor::fromRgbF(0.175f, 0.17f, 0.163f);
    return dark ? darkPaper : light;
}

QColor PayloadCard::paper() {
    return paper(Appearance::isDark());
}

bool PayloadCard::isLink(const Payload& payload) {
    const Payload::Text* text = payload.asText();
    if (!text || text->isCode || !startsWithLinkScheme(text->text))
        return false;
    const QUrl url(text->text);
    return url.isValid() && !url.scheme().isEmpty();
}

QSizeF PayloadCard::outerSize(const Tolped& card) {
    if (card.thumb || card.thumbSize.isValid()) {
        // A loaded thumbnail takes precedence over the recorded size.
        const QSize size = card.thumb ? card.thumb->size() : card.thumbSize;
        const double w = size.width();
        const double h = size.height();
        // A QSize of 0 by 0 still counts as valid, so this guards the divisions below.
        if (w <= 0 || h <= 0)
            return emptyThumbSize;
        // The smaller ratio makes the picture fit the box both ways. For 400 by 200 the ratios are
        // 0.52 and 0.39, giving 156 by 78, and 164 by 86 with the margin. Small pictures are
        // enlarged by the same rule.
        const double s = std::min(thumbBoxHeight / h, thumbBoxWidth / w);
        return {w * s + margin, h * s + margin};
    }
    if (const Payload::NoteCase* note = card.payload.asNote())
        return {noteCardWidth, NoteCardLayout::arrange(note->note).height + margin};
    return plainSize;
}

QString PayloadCard::fileIconName(const QUrl& url) {
    const QString path = url.toLocalFile();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return genericDataIcon;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // The specific icon is tried before the generic one.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return name;
    }
    return genericDataIcon;
}

QString PayloadCard::ownFileIconPath(const QUrl& url) {
    const QFileInfo info(url.toLocalFile());
    // Folders are settled first, since matching by extension would take a folder named "a.png" for
    // a picture.
    if (info.isDir())
        return QStringLiteral(":/icons/folder.svg");
    const QString type = QMimeDatabase().mimeTypeForFile(info.filePath(), QMimeDatabase::MatchExtension).name();
    if (type.startsWith(QLatin1String("image/")))
        return QStringLiteral(":/icons/photo.svg");
    if (type.startsWith(QLatin1String("audio/")))
        return QStringLiteral(":/icons/waveform.svg");
    return QStringLiteral(":/icons/document.svg");
}

QIcon PayloadCard::fileIcon(const QUrl& url) {
    return QIcon::fromTheme(fileIconName(url));
}

QFont PayloadCard::font(const Payload& payload) {
    const Payload::Text* text = payload.asText();
    if (text && text->isCode) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        return mono;
    }
    return Vux::systemFont(13);
}

bool PayloadCard::isImageFile(const QUrl& url) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(url.path(), QMimeDatabase::MatchExtension);
    // An unknown extension yields Qt's default type, which says nothing about the content.
    if (!type.isValid() || type.isDefault())
        return false;
    if (type.name().startsWith(QLatin1String("image/")))
        return true;
    // Catches types that inherit from an image type without having "image/" in their own name.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [](const QString& name) { return name.startsWith(QLatin1String("image/")); });
}

qint64 PayloadCard::diskBytes(const QUrl& url) {
    // A URL that is not a local file gives an empty path, which does not exist, so the result is
    // 0.
    const QFileInfo info(url.toLocalFile());
    return info.exists() ? info.size() : 0;
}

} // namespace quillane

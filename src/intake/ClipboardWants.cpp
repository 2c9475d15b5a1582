#include "intake/ClipboardWants.h"

#include "core/RichText.h"
#include "intake/ClipboardFiles.h"
#include "intake/ClipboardPicture.h"
#include "intake/ClipboardWatcher.h"

namespace quillane {

std::optional<WantedType> ClipboardWants::next(const ClipboardContents& soFar) {
    if (isSkipped(soFar))
        return std::nullopt;
    if (auto hint = unread(soFar, ClipboardWatcher::passwordManagerHint, hintBytes))
        return hint;
    if (soFar.dataFor(ClipboardWatcher::passwordManagerHint).trimmed() == "secret")
        return std::nullopt;
    for (const QString& type : {ClipboardFiles::uriListType, ClipboardFiles::copiedFilesType})
        if (auto files = unread(soFar, type, fileListBytes))
            return files;
    for (const QString& type : {ClipboardPicture::pngType, ClipboardPicture::tiffType,
                                ClipboardPicture::jpegType}) {
        if (!soFar.hasType(type))
            continue;
        if (auto picture = unread(soFar, type,
                                  type == ClipboardPicture::pngType ? ClipboardPicture::maxPngBytes
                                                                    : otherPictureBytes))
            return picture;
        break; // only the first picture offered is ever looked at
    }
    if (auto text = unread(soFar, ClipboardContents::textType, textBytes))
        return text;
    if (!soFar.wasRead(ClipboardContents::textType))
        return std::nullopt;
    if (auto rtf = unread(soFar, RichText::rtfType, RichText::maxRtfBytes))
        return rtf;
    return unread(soFar, RichText::htmlType, RichText::maxHtmlBytes);
}

bool ClipboardWants::isSkipped(const ClipboardContents& soFar) {
    if (soFar.hasType(ClipboardWatcher::ourWrite))
        return true;
    for (const QString& type : ClipboardWatcher::privateTypes)
        if (soFar.hasType(type))
            return true;
    return false;
}

std::optional<WantedType> ClipboardWants::unread(const ClipboardContents& soFar, const QString& type,
                                                 qint64 maxBytes) {
    if (!soFar.hasType(type) || soFar.wasAskedFor(type))
        return std::nullopt;
    return WantedType{type, maxBytes};
}

} // namespace quillane

#include "intake/ClipboardWatcher.h"

#include "core/QuillaneLog.h"
#include "intake/ClipboardFiles.h"
#include "intake/ClipboardPicture.h"
#include "intake/ClipboardText.h"
#include "platform/ActiveWindow.h"
#include "platform/Defaults.h"
#include "platform/Pasteboard.h"
#include "platform/SystemLog.h"


namespace quillane {

ClipboardWatcher::ClipboardWatcher(OnItem onItem, QObject* parent)
    : QObject(parent), pasteboard_(Pasteboard::general()), onItem_(std::move(onItem)),
      lastCount_(pasteboard_.changeCount()) {
    watchFrontmostApp();
}

bool ClipboardWatcher::isEnabled() { return Defaults::shared().boolValue(enabledKey, true); }

void ClipboardWatcher::start() {
    if (running_)
        return;
    running_ = true;
    lastCount_ = pasteboard_.changeCount();
    // Queued: the pasteboard reports from inside the window system's event handling, and a
    // read of the clipboard waits on that same handling.
    connect(&pasteboard_, &Pasteboard::changed, this, &ClipboardWatcher::changed,
            Qt::QueuedConnection);
}

// A report queued before stop() may still arrive after it.
void ClipboardWatcher::changed() {
    if (running_)
        check();
}

void ClipboardWatcher::stop() {
    if (!running_)
        return;
    running_ = false;
    // Whatever is copied while the watcher rests is no card's.
    emit passedOver();
    disconnect(&pasteboard_, &Pasteboard::changed, this, &ClipboardWatcher::changed);
}

void ClipboardWatcher::watchFrontmostApp() {
    connect(&ActiveWindow::shared(), &ActiveWindow::frontChanged, this,
            &ClipboardWatcher::noteFrontmostApp);
    noteFrontmostApp();
}

void ClipboardWatcher::noteFrontmostApp() {
    const auto& front = ActiveWindow::shared().front();
    if (front && !front->name.isEmpty() && !front->belongsToThisProcess() &&
        !selfNames.contains(front->name))
        lastOwner_ = front->name;
}

void ClipboardWatcher::check() {
    const qint64 count = pasteboard_.changeCount();
    if (count == lastCount_)
        return;
    lastCount_ = count;

    const QStringList types = pasteboard_.types();
    if (types.contains(ourWrite))
        return;
    if (types.isEmpty()) {
        // The program that held the copy quit: on X11 the copy went with it, and nothing was
        // copied or cleared.
        if (!pasteboard_.hasOwner())
            qCDebug(lineDebugLog, "Clipboard owner gone, nothing on the clipboard");
        else
            QuillaneLog::write(QStringLiteral("Pasteboard changed with no items, types: "));
        return;
    }
    const QStringList privateFound = privateTypesIn(types);
    if (!privateFound.isEmpty() || pasteboard_.changeCount() != count) {
        QuillaneLog::write(QStringLiteral("Pasteboard change skipped, private types: ") +
                           privateFound.join(QStringLiteral(", ")));
        emit passedOver();
        return;
    }
    noteFrontmostApp();
    const QStringList files = ClipboardFiles::candidates(pasteboard_);
    if (ClipboardFiles::isOwnPictureCopy(files)) {
        QuillaneLog::write(
            QStringLiteral("Picture copy skipped: it is a card's own file coming back"));
        emit passedOver();
        return;
    }
    if (takeFirstPayload(types, files, count)) {
        emit taken();
        return;
    }
    QuillaneLog::write(QStringLiteral("Pasteboard changed but nothing hung: ") + describeTypes(types));
    emit passedOver();
}

QStringList ClipboardWatcher::privateTypesIn(const QStringList& types) const {
    QStringList found;
    for (const QString& type : types)
        if (privateTypes.contains(type))
            found.append(type);
    if (types.contains(passwordManagerHint) &&
        pasteboard_.data(passwordManagerHint).trimmed() == "secret")
        found.append(passwordManagerHint);
    return found;
}

bool ClipboardWatcher::takeFirstPayload(const QStringList& types, const QStringList& files,
                                        qint64 count) {
    const Origin origin(lastOwner_);
    if (auto filePayload = ClipboardFiles::filePayload(files)) {
        onItem_(*filePayload, origin, std::nullopt);
        return true;
    }
    if (auto picture = ClipboardPicture::imagePayload(pasteboard_, count)) {
        onItem_(*picture, origin, std::nullopt);
        return true;
    }
    if (auto text = ClipboardText::textPayload(pasteboard_, types, frontmostDescription())) {
        onItem_(text->payload, origin, text->rich);
        return true;
    }
    return false;
}

QString ClipboardWatcher::frontmostDescription() const {
    const auto& front = ActiveWindow::shared().front();
    if (!front || front->name.isEmpty())
        return QStringLiteral("nowhere");
    return front->name;
}

QString ClipboardWatcher::describeTypes(const QStringList& types) const {
    QStringList entries;
    for (const QString& type : types) {
        const QByteArray data = pasteboard_.data(type);
        entries.append(data.isEmpty() ? type : type + QStringLiteral(" %1B").arg(data.size()));
    }
    return entries.join(QStringLiteral(", "));
}

} // namespace quillane

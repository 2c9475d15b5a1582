#include "intake/ClipboardWatcher.h"

#include "core/QuillaneLog.h"
#include "intake/ClipboardFiles.h"
#include "intake/ClipboardPicture.h"
#include "intake/ClipboardText.h"
#include "intake/ClipboardWants.h"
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
    pasteboard_.setReadingPlan(&ClipboardWants::next);
    connect(&pasteboard_, &Pasteboard::changed, this, &ClipboardWatcher::changed);
    connect(&pasteboard_, &Pasteboard::toolkitMissedChange, this, [] {
        QuillaneLog::write(QStringLiteral(
            "Clipboard change the toolkit did not report: read from the X server all the same"));
    });
}

void ClipboardWatcher::changed(const ClipboardContents& contents) {
    if (running_)
        check(contents);
}

void ClipboardWatcher::stop() {
    if (!running_)
        return;
    running_ = false;
    // Whatever is copied while the watcher rests is no card's.
    emit passedOver();
    disconnect(&pasteboard_, nullptr, this, nullptr);
    pasteboard_.setReadingPlan({});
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

void ClipboardWatcher::check(const ClipboardContents& contents) {
    if (contents.count <= lastCount_)
        return;
    lastCount_ = contents.count;
    look(contents);
    emit looked(contents.count);
}

void ClipboardWatcher::look(const ClipboardContents& contents) {
    if (!contents.unanswered.isEmpty())
        QuillaneLog::write(QStringLiteral("Clipboard owner did not answer in time: ") +
                           contents.unanswered.join(QStringLiteral(", ")));
    const QStringList& types = contents.types;
    if (types.contains(ourWrite))
        return;
    if (types.isEmpty()) {
        // Cleared by the program that held it: nothing was copied.
        if (!contents.hasOwner)
            qCDebug(lineDebugLog, "Clipboard cleared, nothing on the clipboard");
        else
            QuillaneLog::write(QStringLiteral("Pasteboard changed with no items, types: "));
        return;
    }
    const QStringList privateFound = privateTypesIn(contents);
    if (!privateFound.isEmpty() || pasteboard_.changeCount() != contents.count) {
        QuillaneLog::write(QStringLiteral("Pasteboard change skipped, private types: ") +
                           privateFound.join(QStringLiteral(", ")));
        emit passedOver();
        return;
    }
    noteFrontmostApp();
    const QStringList files = ClipboardFiles::candidates(contents);
    if (ClipboardFiles::isOwnPictureCopy(files)) {
        QuillaneLog::write(
            QStringLiteral("Picture copy skipped: it is a card's own file coming back"));
        emit passedOver();
        return;
    }
    if (takeFirstPayload(contents, files)) {
        emit taken();
        return;
    }
    QuillaneLog::write(QStringLiteral("Pasteboard changed but nothing hung: ") + describeTypes(contents));
    emit passedOver();
}

QStringList ClipboardWatcher::privateTypesIn(const ClipboardContents& contents) {
    QStringList found;
    for (const QString& type : contents.types)
        if (privateTypes.contains(type))
            found.append(type);
    if (contents.hasType(passwordManagerHint) &&
        contents.dataFor(passwordManagerHint).trimmed() == "secret")
        found.append(passwordManagerHint);
    return found;
}

bool ClipboardWatcher::takeFirstPayload(const ClipboardContents& contents, const QStringList& files) {
    const Origin origin(lastOwner_);
    if (auto filePayload = ClipboardFiles::filePayload(files)) {
        onItem_(*filePayload, origin, std::nullopt);
        return true;
    }
    if (auto picture = ClipboardPicture::imagePayload(contents, pasteboard_.changeCount())) {
        onItem_(*picture, origin, std::nullopt);
        return true;
    }
    if (auto text = ClipboardText::textPayload(contents, frontmostDescription())) {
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

// Each type with the length of its data where that is known: read, or announced and too
// long to be worth reading.
QString ClipboardWatcher::describeTypes(const ClipboardContents& contents) {
    QStringList entries;
    for (const QString& type : contents.types) {
        const qint64 size = contents.sizes.value(type, 0);
        entries.append(size == 0 ? type : type + QStringLiteral(" %1B").arg(size));
    }
    return entries.join(QStringLiteral(", "));
}

} // namespace quillane

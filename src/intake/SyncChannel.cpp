/*
 * Sorts payloads into channels and tells whether a scope lets a channel through. A payload goes
 * through of() first; travels() then looks up the one option that governs its channel. The
 * switches have no default case, so a compiler that warns about unhandled enum values points at
 * each one when a channel or kind is added.
 */
#include "intake/SyncChannel.h"

namespace quillane {

const QList<SyncChannel>& SyncChannels::allCases() {
    static const QList<SyncChannel> cases{SyncChannel::text, SyncChannel::image,
                                          SyncChannel::note, SyncChannel::file};
    return cases;
}

QString SyncChannels::rawValue(SyncChannel channel) {
    switch (channel) {
    case SyncChannel::text:
        return QStringLiteral("text");
    case SyncChannel::image:
        return QStringLiteral("image");
    case SyncChannel::note:
        return QStringLiteral("note");
    case SyncChannel::file:
        return QStringLiteral("file");
    }
    return {};
}

SyncChannel SyncChannels::of(const Payload& payload) {
    switch (payload.kind()) {
    case Payload::Kind::image:
        return SyncChannel::image;
    case Payload::Kind::text:
        return SyncChannel::text;
    case Payload::Kind::note:
        return SyncChannel::note;
    case Payload::Kind::file:
        return SyncChannel::file;
    }
    // Reached only by a kind outside the four cases; travels() then refuses it like a file.
    return SyncChannel::file;
}

bool SyncChannels::travels(SyncChannel channel, const SyncScope& scope) {
    switch (channel) {
    case SyncChannel::text:
        return scope.contains(SyncOption::clipboardText);
    case SyncChannel::image:
        return scope.contains(SyncOption::images);
    // noteRecordings is not consulted: a scope holding that option alone lets no note through.
    case SyncChannel::note:
        return scope.contains(SyncOption::notes);
    case SyncChannel::file:
        return false;
    }
    return false;
}

} // namespace quillane

#pragma once

#include "core/Payload.h"
#include "intake/SyncOption.h"

#include <QList>
#include <QString>

namespace quillane {

// The kinds of card as the export scope sees them.
enum class SyncChannel { text, image, note, file };

class SyncChannels {
public:
    static const QList<SyncChannel>& allCases();
    static QString rawValue(SyncChannel channel);
    static SyncChannel of(const Payload& payload);
    // Text with clipboard text, pictures with images, notes with notes; file cards list the
    // user's own files and never travel.
    static bool travels(SyncChannel channel, const SyncScope& scope);
    static bool travels(const Payload& payload, const SyncScope& scope) {
        return travels(of(payload), scope);
    }
};

} // namespace quillane

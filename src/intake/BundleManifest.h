#pragma once

#include "intake/SyncOption.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace quillane {

// "manifest.json" of a bundle. Reading needs every key but "scope"; a manifest without
// "scope" carries every option, and names of no option are ignored.
struct BundleManifest {
    static constexpr int currentVersion = 1;

    int version = currentVersion;
    QDateTime exportedAt;
    int notes = 0;
    int history = 0;
    int pictures = 0;
    int recordings = 0;
    std::optional<SyncScope> scope;

    // What the bundle carries: the scope's options, or all four without one.
    SyncScope packedScope() const;

    // "scope" holds the raw names in ascending order; "exportedAt" seconds since 2001.
    QByteArray encode() const;
    static std::optional<BundleManifest> decode(const QByteArray& bytes);
};

} // namespace quillane

/*
 * Points the four storage hooks of TranslationTargets at this object, and gives the real storage
 * back in the destructor.
 */
#include "probes/TargetsSwap.h"

#include "settings/TranslationTargets.h"

namespace quillane {

// The hooks capture this, so the object must stay at one address; the destructor's body restores
// them before the fields are destroyed.
TargetsSwap::TargetsSwap(Lists lists) {
    TranslationTargets::readTarget = [this] { return target; };
    TranslationTargets::writeTarget = [this](const QString& code) { target = code; };
    if (lists == Lists::kept) {
        TranslationTargets::readList = [this] { return list; };
        TranslationTargets::writeList = [this](const QStringList& codes) { list = codes; };
    } else {
        TranslationTargets::readList = [] { return std::optional<QStringList>(); };
        TranslationTargets::writeList = [](const QStringList&) {};
    }
}

TargetsSwap::~TargetsSwap() { TranslationTargets::restoreRealStorage(); }

} // namespace quillane

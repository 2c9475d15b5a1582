/*
 * Makes an ICU transliterator from an identifier and runs text through a clone that belongs to the
 * calling thread. If it cannot be made, the prototype stays empty and every apply() answers with
 * nothing.
 */
#include "platform/ScriptTransform.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <map>

namespace quillane {

struct ScriptTransform::Prototype {
    std::unique_ptr<icu::Transliterator> transform;

    // This thread's clone. Transforms are made for the whole run of the program, so a clone
    // never outlives its prototype.
    icu::Transliterator* forThisThread() const {
        // Keyed by the prototype's address; a thread makes its clone at first use and frees it
        // when it ends.
        thread_local std::map<const Prototype*, std::unique_ptr<icu::Transliterator>> clones;
        std::unique_ptr<icu::Transliterator>& clone = clones[this];
        if (!clone)
            clone.reset(transform->clone());
        return clone.get();
    }
};

ScriptTransform::ScriptTransform(const QString& identifier) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString id(reinterpret_cast<const char16_t*>(identifier.utf16()),
                                int32_t(identifier.size()));
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    // U_SUCCESS also accepts ICU's warnings.
    if (U_SUCCESS(status) && made)
        prototype_.reset(new Prototype{std::move(made)});
}

// Defined here because unique_ptr needs the complete Prototype to delete it.
ScriptTransform::~ScriptTransform() = default;

std::optional<QString> ScriptTransform::apply(const QString& text) const {
    if (!prototype_)
        return std::nullopt;
    icu::Transliterator* transform = prototype_->forThisThread();
    if (!transform)
        return std::nullopt;
    // A copy, changed in place; its length may differ afterwards.
    icu::UnicodeString buffer(reinterpret_cast<const char16_t*>(text.utf16()),
                              int32_t(text.size()));
    transform->transliterate(buffer);
    return QString(reinterpret_cast<const QChar*>(buffer.getBuffer()), buffer.length());
}

} // namespace quillane

#pragma once

namespace quillane {

// Why the on-device translator declined; the callers give the words.
enum class TranslationRefusal {
    // The text is already in the target language.
    alreadyInThisLanguage,
    // No translator for the two languages is installed.
    unsupportedPair,
};

} // namespace quillane

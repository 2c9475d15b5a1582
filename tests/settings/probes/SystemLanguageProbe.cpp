// Qt reads the preferred languages from the environment once per process, so each
// LANGUAGE value the tests try needs a process of its own. Prints the system's language,
// then, with a stored target "system", the stored target after choosing that language
// alone and after choosing Russian alone (settings under the caller's XDG_CONFIG_HOME).
#include "platform/Defaults.h"
#include "settings/TranslationTargets.h"

#include <cstdio>

using namespace quillane;

int main() {
    const QString system = TranslationTargets::systemLanguage();
    std::printf("%s\n", qPrintable(system));
    Defaults::shared().set(QStringLiteral("translationTarget"), QStringLiteral("system"));
    TranslationTargets::setChosen({system});
    std::printf("%s\n", qPrintable(Defaults::shared().stringValue(QStringLiteral("translationTarget"))));
    TranslationTargets::setChosen({QStringLiteral("ru")});
    std::printf("%s\n", qPrintable(Defaults::shared().stringValue(QStringLiteral("translationTarget"))));
    return 0;
}

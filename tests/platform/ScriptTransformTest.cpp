// The Chinese script transforms remembered character by character give what ICU gives for
// the whole text, over every character of the Basic Multilingual Plane and Extension A.
#include "platform/ScriptTransform.h"

#include <QList>
#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(ScriptTransformTest, characters_one_by_one_agree_with_the_whole_text) {
    for (const char* id : {"Traditional-Simplified", "Hans-Hant", "Hant-Hans"}) {
        const ScriptTransform transform(QString::fromLatin1(id));
        QList<char32_t> scalars;
        for (char32_t c = 0x20; c < 0x10000; ++c)
            if (!(c >= 0xD800 && c <= 0xDFFF) && QChar::category(c) != QChar::Other_NotAssigned)
                scalars.append(c);
        for (qsizetype at = 0; at < scalars.size(); at += 2000) {
            const QList<char32_t> chunk = scalars.mid(at, 2000);
            const QString text = QString::fromUcs4(chunk.constData(), chunk.size());
            const std::optional<QString> whole = transform.applyWhole(text);
            ASSERT_TRUE(whole) << id;
            ASSERT_EQ(transform.apply(text), whole)
                << id << " differs in U+" << std::hex << int(chunk.first()) << " …";
        }
    }
}

TEST(ScriptTransformTest, an_unknown_transform_answers_nothing) {
    EXPECT_EQ(ScriptTransform(QStringLiteral("No-Such-Transform")).apply(QStringLiteral("x")),
              std::nullopt);
}

} // namespace
} // namespace quillane

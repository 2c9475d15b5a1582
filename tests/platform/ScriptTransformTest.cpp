// The script transforms: whole phrases, not characters one by one, and a transform ICU does
// not know answers nothing.
#include "platform/ScriptTransform.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(ScriptTransformTest, reads_phrases_not_characters_alone) {
    const ScriptTransform toTraditional(QStringLiteral("Hans-Hant"));
    // 面 alone stays; in 面条 (noodles) it is 麵.
    EXPECT_EQ(toTraditional.apply(QStringLiteral("面")), QStringLiteral("面"));
    EXPECT_EQ(toTraditional.apply(QStringLiteral("面条")), QStringLiteral("麵條"));
}

TEST(ScriptTransformTest, an_unknown_transform_answers_nothing) {
    EXPECT_EQ(ScriptTransform(QStringLiteral("No-Such-Transform")).apply(QStringLiteral("x")),
              std::nullopt);
}

} // namespace
} // namespace quillane

#include "EditorWindowFixture.h"

#include "editor/ArrowMark.h"
#include "editor/ColourTagMark.h"
#include "editor/NumberedMark.h"
#include "editor/ShapeMark.h"
#include "editor/StrokeMark.h"
#include "editor/TextMark.h"

namespace quillane::test {
namespace {

TEST_F(EditorWindowTest, look) {
    controller->select(EditorTool::rectangle);
    drag(at(100, 100), at(300, 250));
    controller->window()->grab().save("/tmp/editor-look.png");
    EXPECT_EQ(controller->document->marks().size(), 1u);
}

} // namespace
} // namespace quillane::test

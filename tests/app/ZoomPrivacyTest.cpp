// The zoom preview and the search panel are among the windows this program's own grabs leave
// out while "hideFromScreenCapture" is on.
#include "app/WindowPrivacy.h"
#include "lineui/SearchModel.h"
#include "lineui/SearchWindow.h"
#include "lineui/ZoomWindow.h"

#include "support/X11Peer.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(ZoomPrivacy, the_preview_and_the_search_panel_are_kept_out_while_the_setting_is_on) {
    test::requireDisplay();
    ZoomWindow zoom(new QWidget);
    SearchModel model;
    SearchWindow search(model);
    zoom.setAttribute(Qt::WA_DontShowOnScreen);
    search.setAttribute(Qt::WA_DontShowOnScreen);
    zoom.show();
    search.show();

    WindowPrivacy::set(false);
    EXPECT_EQ(WindowPrivacy::sharingType(&zoom), WindowPrivacy::normal());
    EXPECT_FALSE(WindowPrivacy::windowsLeftOutOfCapture(false).contains(&zoom));

    WindowPrivacy::set(true);
    EXPECT_EQ(WindowPrivacy::sharingType(&zoom), WindowPrivacy::SharingType::none);
    EXPECT_EQ(WindowPrivacy::sharingType(&search), WindowPrivacy::SharingType::none);
    const QList<QWidget*> left = WindowPrivacy::windowsLeftOutOfCapture(false);
    EXPECT_TRUE(left.contains(&zoom));
    EXPECT_TRUE(left.contains(&search));
}

} // namespace
} // namespace quillane

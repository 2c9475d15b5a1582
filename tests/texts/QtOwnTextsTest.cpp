#include "core/Localization.h"
#include "core/QtOwnTexts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace quillane;

namespace {

// The texts of a text field's own right-click menu, as Qt makes it.
QStringList contextMenuTexts() {
    QLineEdit field(QStringLiteral("words"));
    field.selectAll();
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

} // namespace

// Qt draws some texts itself; without its own table a Chinese user met "Copy" and "Paste" in
// every text field's menu.
TEST(QtOwnTextsTest, ATextFieldsOwnMenuFollowsTheProgramsLanguage) {
    QtOwnTexts::follow();
    Localization::setLanguage(Localization::Language::zhHans);
    const QStringList chinese = contextMenuTexts();
    Localization::setLanguage(Localization::Language::english);
    const QStringList english = contextMenuTexts();
    Localization::setLanguage(Localization::Language::system);

    EXPECT_TRUE(std::any_of(english.begin(), english.end(), [](const QString& text) { return text.startsWith(QStringLiteral("&Copy")); }))
        << english.join(u'|').toStdString();
    ASSERT_EQ(chinese.size(), english.size());
    for (qsizetype i = 0; i < english.size(); ++i)
        EXPECT_NE(chinese[i], english[i]) << english[i].toStdString() << " has no Chinese";
    EXPECT_TRUE(std::any_of(chinese.begin(), chinese.end(), [](const QString& text) { return text.contains(QStringLiteral("复制")); }))
        << chinese.join(u'|').toStdString();
}

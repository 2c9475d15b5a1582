#include "settings/LimitField.h"
#include "settings/SleepyField.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quillane;

// Fields that take no focus until clicked: not when the window opens, not by Tab; after one
// click, like any field. What is typed reaches the page at once; editing's end commits once.

namespace {

TEST(ClickAwakeFields, TabPassesAFieldUntilItIsClickedOnce) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton("before");
    auto* field = new SleepyField("typed", true, QString());
    auto* after = new QPushButton("after");
    column->addWidget(before);
    column->addWidget(field);
    column->addWidget(after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(field->placeholderText().isEmpty());
    before->setFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_FALSE(field->isAwake());

    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(field->isAwake());
    EXPECT_TRUE(field->hasFocus());
    before->setFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
}

TEST(ClickAwakeFields, KeystrokesReachThePageAndTheCaretKeepsItsText) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new SleepyField(QString(), false, "prompt");
    auto* other = new QPushButton("other");
    column->addWidget(field);
    column->addWidget(other);
    window.show();
    window.activateWindow();
    // A field only holds focus in the active window; under load the window manager may not
    // have activated it yet when the click comes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList edits;
    int commits = 0;
    field->edited = [&](const QString& text) { edits.append(text); };
    field->commit = [&] { ++commits; };
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(edits, (QStringList{"a", "ab"}));
    field->setBoundText("from elsewhere");
    EXPECT_EQ(field->text(), "ab");
    other->setFocus();
    EXPECT_EQ(commits, 1);
    field->setBoundText("from elsewhere");
    EXPECT_EQ(field->text(), "from elsewhere");

    LimitField limit("16");
    int submits = 0;
    limit.submitted = [&] {
        ++submits;
        limit.setBoundText("200");
    };
    limit.show();
    QTest::mouseClick(&limit, Qt::LeftButton);
    QTest::keyClicks(&limit, "9");
    QTest::keyClick(&limit, Qt::Key_Return);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(limit.text(), "200");
    EXPECT_EQ(limit.alignment() & Qt::AlignRight, Qt::AlignRight);
}

} // namespace

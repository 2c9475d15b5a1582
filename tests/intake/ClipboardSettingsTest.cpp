#include "intake/ClipboardWatcher.h"
#include "intake/FormatCopy.h"
#include "intake/ImageFileHanging.h"
#include "platform/Defaults.h"
#include "platform/NotificationBus.h"

#include <QObject>
#include <gtest/gtest.h>
#include <limits>

using namespace quillane;

namespace {

class ClipboardSettings : public ::testing::Test {
protected:
    void TearDown() override {
        for (const QString& key : {ClipboardWatcher::enabledKey, FormatCopy::key,
                                   ImageFileHanging::enabledKey, ImageFileHanging::limitKey})
            defaults.remove(key);
    }
    Defaults& defaults = Defaults::shared();
};

} // namespace

TEST_F(ClipboardSettings, SwitchesAreOnUntilAFalseIsStored) {
    EXPECT_TRUE(ClipboardWatcher::isEnabled());
    EXPECT_TRUE(ImageFileHanging::isEnabled());
    EXPECT_FALSE(FormatCopy::isEnabled());
    defaults.set(ClipboardWatcher::enabledKey, false);
    defaults.set(ImageFileHanging::enabledKey, false);
    EXPECT_FALSE(ClipboardWatcher::isEnabled());
    EXPECT_FALSE(ImageFileHanging::isEnabled());
}

TEST_F(ClipboardSettings, LimitIsAWholeNumberOr16) {
    const QList<QPair<QVariant, qint64>> cases{
        {QVariant(), 16}, {64, 64}, {2.5, 16}, {QString("big"), 16}, {true, 16}, {1024.0, 1024}};
    for (const auto& [stored, expected] : cases) {
        if (stored.isValid())
            defaults.set(ImageFileHanging::limitKey, stored);
        else
            defaults.remove(ImageFileHanging::limitKey);
        EXPECT_EQ(ImageFileHanging::limitMB(), expected) << stored.toString().toStdString();
    }
    defaults.set(ImageFileHanging::limitKey, qint64(1) << 50);
    EXPECT_EQ(ImageFileHanging::limitBytes(), std::numeric_limits<qint64>::max())
        << "a limit past what bytes can count is no limit, not an overflow";
}

TEST_F(ClipboardSettings, FormattingSetterPostsOnlyOnChange) {
    QObject context;
    QStringList posted;
    NotificationBus::shared().observe("app.quillane.settingsAnswerChanged", &context,
                                      [&](const QVariant& object, const QVariantMap&) {
                                          posted.append(object.toString());
                                      });
    FormatCopy::setEnabled(false); // already off
    EXPECT_TRUE(posted.isEmpty());
    FormatCopy::setEnabled(true);
    FormatCopy::setEnabled(true);
    EXPECT_TRUE(FormatCopy::isEnabled());
    FormatCopy::setEnabled(false);
    EXPECT_FALSE(FormatCopy::isEnabled());
    EXPECT_EQ(posted, (QStringList{"copyWithFormatting", "copyWithFormatting"}));
}

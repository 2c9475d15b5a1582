#include "intake/ClipboardWatcher.h"
#include "intake/FormatCopy.h"
#include "intake/ImageFileHanging.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"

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
            Defaults::shared().remove(key);
    }
};

} // namespace

TEST_F(ClipboardSettings, SwitchesAreOnUntilAFalseIsStored) {
    EXPECT_TRUE(ClipboardWatcher::isEnabled());
    EXPECT_TRUE(ImageFileHanging::isEnabled());
    EXPECT_FALSE(FormatCopy::isEnabled());
    Defaults::shared().set(ClipboardWatcher::enabledKey, false);
    Defaults::shared().set(ImageFileHanging::enabledKey, false);
    EXPECT_FALSE(ClipboardWatcher::isEnabled());
    EXPECT_FALSE(ImageFileHanging::isEnabled());
}

TEST_F(ClipboardSettings, LimitIsAWholeNumberBroughtInto1To1024Or16) {
    const struct {
        QVariant stored; // invalid: nothing stored
        qint64 expected;
    } cases[] = {
        {QVariant(), 16},
        {64, 64},
        {1, 1},
        {1024, 1024},
        {1025, 1024},
        {0, 1},
        {-5, 1},
        {5000, 1024},
        {qint64(1) << 40, 1024},
        {std::numeric_limits<qint64>::min(), 1},
        {std::numeric_limits<quint64>::max(), 1024},
        {1024.0, 1024},
        {3000.0, 1024},
        {-3.0, 1},
        {1.0e30, 1024},
        {2.5, 16},
        {QString("big"), 16},
        {QString("32"), 16},
        {true, 16},
    };
    for (const auto& c : cases) {
        const std::string shown = c.stored.isValid()
                                      ? c.stored.typeName() + std::string(" ") + c.stored.toString().toStdString()
                                      : "nothing";
        if (c.stored.isValid())
            Defaults::shared().set(ImageFileHanging::limitKey, c.stored);
        else
            Defaults::shared().remove(ImageFileHanging::limitKey);
        EXPECT_EQ(ImageFileHanging::limitMB(), c.expected) << shown;
        EXPECT_EQ(ImageFileHanging::limitBytes(), c.expected * 1'048'576) << shown;
        // As read back from the settings file at the next launch.
        Defaults::shared().sync();
        Defaults::reopenShared();
        EXPECT_EQ(ImageFileHanging::limitMB(), c.expected) << shown << ", read back";
    }
}

TEST_F(ClipboardSettings, FormattingSetterPostsOnlyOnChange) {
    QObject context;
    QStringList posted;
QObject::connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged, &context,
                     [&](const QString& key) { posted.append(key); });
    FormatCopy::setEnabled(false); // already off
    EXPECT_TRUE(posted.isEmpty());
    FormatCopy::setEnabled(true);
    FormatCopy::setEnabled(true);
    EXPECT_TRUE(FormatCopy::isEnabled());
    FormatCopy::setEnabled(false);
    EXPECT_FALSE(FormatCopy::isEnabled());
    EXPECT_EQ(posted, (QStringList{"copyWithFormatting", "copyWithFormatting"}));
}

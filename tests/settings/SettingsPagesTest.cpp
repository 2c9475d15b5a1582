/*
 * Builds the settings view and its pages over the real settings file, works their controls and
 * compares the stored keys with what each page shows. The fixture starts each of its tests from an
 * empty profile in English; tests then reach a page through pageOf(), which switches the section
 * and casts the result. Settings, language and appearance are shared by the whole process, so a
 * test that changes the language puts it back. Pages are replaced when the section or the language
 * changes, and a page pointer taken earlier must not be used after that.
 */
#include "settings/AboutPage.h"
#include "settings/AppInfo.h"
#include "settings/CapturePage.h"
#include "settings/ClipboardPage.h"
#include "settings/GeneralPage.h"
#include "settings/InvocationPage.h"
#include "settings/KeepingPage.h"
#include "settings/PermissionsPage.h"
#include "settings/PrivacyTransferPage.h"
#include "settings/SettingsController.h"
#include "settings/SettingsTabRow.h"
#include "settings/SettingsView.h"
#include "settings/HotkeyRecorder.h"
#include "settings/PillButton.h"
#include "settings/TranslationTargets.h"

#include "core/Door.h"
#include "core/Line.h"
#include "core/DropDeck.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Defaults.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quillane;

// The settings window's frame and what every page reads and writes: showing a page writes
// nothing, a stored value a page does not know shows as the default and stays, and each
// control writes the one key it owns.

namespace {

using Section = SettingsView::Section;

void forgetEverything() {
    Defaults& defaults = Defaults::shared();
    for (const QString& key : defaults.keys())
        defaults.remove(key);
    // Brings the file on disk in step with the emptied settings, since storedBytes() compares the
    // file and not the values in memory.
    defaults.sync();
}

// Syncs first, so that a write still held in memory shows up in the bytes. A file that cannot be
// opened, such as one not yet made, counts as empty.
QByteArray storedBytes() {
    Defaults::shared().sync();
    QFile file(Defaults::shared().filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        forgetEverything();
        Localization::setLanguage(Localization::Language::english);
        // Removed after the language is set, so that the test runs in English while the profile
        // has no language stored. The general page can then show "system" as its choice.
        Defaults::shared().remove(Localization::settingKey);
    }
    template <class Page>
    Page* pageOf(SettingsView& view, Section section) {
        // Returns null when the section shows another type of page. The failed EXPECT does not
        // stop the test, so callers assert the pointer before using it.
        view.setSection(section);
        auto* page = qobject_cast<Page*>(view.page());
        EXPECT_NE(page, nullptr) << SettingsView::rawValue(section).toStdString();
        return page;
    }
};

TEST_F(SettingsPagesTest, SectionsAreNamedByTheirExactRawValues) {
    // The match is exact: "Keeping" fails on its capital, and "privacy" fails although it begins
    // "privacyTransfer" and resembles that section's label.
    const std::pair<QString, std::optional<Section>> cases[] = {
        {"general", Section::general},       {"privacyTransfer", Section::privacyTransfer},
        {"permissions", Section::permissions}, {"about", Section::about},
        {"Keeping", std::nullopt},           {"", std::nullopt},
        {"privacy", std::nullopt},
    };
    for (const auto& [raw, section] : cases)
        EXPECT_EQ(SettingsView::fromRawValue(raw), section) << raw.toStdString();
    EXPECT_EQ(SettingsView::allCases().size(), 8);
    EXPECT_EQ(SettingsView::label(Section::privacyTransfer), "Privacy");
}

TEST_F(SettingsPagesTest, ShowingEveryPageWritesNothingFromAFreshProfileOrFromOddValues) {
    // Each entry is something its page cannot use: a name it does not offer, a number outside its
    // choices or a value of the wrong type. A page that corrected one of them on loading would
    // change the file.
    const QList<std::pair<QString, QVariant>> odd = {
        {"appAppearance", "purple"},     {"appLanguage", "fr"},          {"sound.hang", "Nope"},
        {"invokeStyle", "sideways"},     {"deckFlipModifier", "fn"},     {"restDelay", "slow"},
        {"retentionDays", 45},           {"imageFileCopyLimitMB", 5000}, {"panReversed", "yes"},
        {"hotkey.clipboard.code", "eight"}, {"translationTargets", QStringList{"en", "xx"}},
        {"hideFromScreenCapture", "no"},
    };
    for (const bool withOddValues : {false, true}) {
        forgetEverything();
        if (withOddValues) {
            for (const auto& [key, value] : odd)
                Defaults::shared().set(key, value);
        }
        // Taken after the odd values are stored, so that they are part of the reference. Comparing
        // bytes also catches a known key whose value was rewritten, which a list of keys would
        // miss.
        const QByteArray before = storedBytes();
        SettingsView view(nullptr);
        view.show();
        for (const Section section : SettingsView::allCases()) {
            view.setSection(section);
            // Runs the event loop for a moment, so that work a page has put off can still write
            // before the next page replaces it.
            QTest::qWait(20);
        }
        // Closed before the comparison, so that anything written on closing counts too.
        view.close();
        EXPECT_EQ(storedBytes(), before) << (withOddValues ? "odd values" : "fresh profile");
    }
}

TEST_F(SettingsPagesTest, APageIsMadeAfreshOnEachChoiceAndALanguageChangeKeepsTheTab) {
    SettingsView view(nullptr);
    view.setSection(Section::capture);
    // Marks this one page object. The mark is missing after going to another section and back,
    // which proves that a new page was built and the old one not reused.
    view.page()->setProperty("seen", true);
    view.setSection(Section::general);
    view.setSection(Section::capture);
    EXPECT_FALSE(view.page()->property("seen").isValid());
    EXPECT_EQ(view.section(), Section::capture);

    Localization::setLanguage(Localization::Language::zhHans);
    // Lets work queued by the language change run before the page is looked at.
    QApplication::processEvents();
    EXPECT_EQ(view.section(), Section::capture);
    EXPECT_EQ(view.languageToken(), 1);
    EXPECT_EQ(view.page()->objectName(), "capture");
    EXPECT_EQ(SettingsView::label(Section::general), Localization::string("General"));
    // Needed beside the line above: if the translation were missing and the lookup gave back the
    // key, the two sides there would still be equal.
    EXPECT_NE(SettingsView::label(Section::general), "General");
    Localization::setLanguage(Localization::Language::english);
}

// A view follows the language while it lives and not a moment longer: a change after it
// closed reaches only the views still open.
TEST_F(SettingsPagesTest, OnlyTheViewsStillOpenFollowALanguageChange) {
    SettingsView kept(nullptr);
    // Held by pointer so that it can be destroyed halfway, between the two language changes. The
    // token counts the changes a view has seen: both stand at 1 after the first, and the surviving
    // one reaches 2.
    auto closed = std::make_unique<SettingsView>(nullptr);
    Localization::setLanguage(Localization::Language::zhHans);
    EXPECT_EQ(kept.languageToken(), 1);
    EXPECT_EQ(closed->languageToken(), 1);
    closed.reset();
    Localization::setLanguage(Localization::Language::english);
    EXPECT_EQ(kept.languageToken(), 2);
}

TEST_F(SettingsPagesTest, OpeningTwiceKeepsOneWindowOnTheTabItLastShowed) {
    // The controller is shared and outlives this test, so the window is closed again at the end.
    SettingsController& controller = SettingsController::shared();
    controller.open();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Settings");
    controller.view()->setSection(Section::capture);
    const QPoint place = window->pos();
    window->close();
    EXPECT_FALSE(window->isVisible());
    controller.open();
    // Closing only hides the window: the same object comes back, with its section and its place on
    // the screen.
    EXPECT_EQ(controller.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller.view()->section(), Section::capture);
    EXPECT_EQ(window->pos(), place);
    Localization::setLanguage(Localization::Language::zhHans);
    EXPECT_EQ(window->windowTitle(), Localization::string("Settings"));
    Localization::setLanguage(Localization::Language::english);
    window->close();
}

TEST_F(SettingsPagesTest, TheGeneralPageShowsTheDefaultsAndEachControlWritesItsOneKey) {
    SettingsView view(nullptr);
    auto* page = pageOf<GeneralPage>(view, Section::general);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->appearancePicker()->currentData().toString(), "system");
    EXPECT_EQ(page->languagePicker()->currentData().toString(), "system");
    EXPECT_TRUE(page->panSwitch()->isChecked());
    EXPECT_FALSE(page->sideButtonSwitch()->isChecked());
    // isHidden() is asked because the view has not been shown. isVisible() would be false for
    // every widget here and prove nothing.
    EXPECT_TRUE(page->sideButtonNote()->isHidden());
    // Without a line the sounds cannot be turned on, and nothing is stored for them.
    EXPECT_FALSE(page->soundSwitch()->isChecked());
    EXPECT_FALSE(page->soundSwitch()->isEnabled());
    EXPECT_FALSE(page->loginSwitch()->isEnabled());

    struct Case {
        const char* name;
        std::function<void()> act;
        QString key;
        QVariant stored;
    };
    // The cases run in order on one page and each must write a key that no earlier case has
    // stored. After "dark" the profile holds appAppearance, so the "swipe" case leaves panReversed
    // as the one new key.
    const Case cases[] = {
        {"dark", [&] { page->appearancePicker()->setCurrentIndex(2); }, "appAppearance", "dark"},
        {"swipe", [&] { page->panSwitch()->setChecked(false); }, "panReversed", false},
        {"side buttons", [&] { page->sideButtonSwitch()->setChecked(true); }, "sideButtonPaging", true},
        {"card arrives", [&] { page->soundPickers()[0]->setCurrentIndex(page->soundPickers()[0]->findText("Glass")); },
         "sound.hang", "Glass"},
        {"no sound", [&] { page->soundPickers()[1]->setCurrentIndex(0); }, "sound.remove", ""},
    };
    for (const Case& c : cases) {
        const QStringList before = Defaults::shared().keys();
        c.act();
        QStringList written = Defaults::shared().keys();
        // Taking away the keys from before leaves the new ones. A control that wrote a second new
        // key would show here, while a rewrite of a key already stored would not.
        for (const QString& key : before)
            written.removeAll(key);
        EXPECT_EQ(written, QStringList{c.key}) << c.name;
        EXPECT_EQ(Defaults::shared().value(c.key), c.stored) << c.name;
    }
    // The "side buttons" case above turned the switch on, which brings out the note that was
    // hidden at first.
    EXPECT_FALSE(page->sideButtonNote()->isHidden());
    EXPECT_TRUE(Appearance::isDark());
    // Back to "system", which is light on the test desktop. It also undoes the dark appearance,
    // which would otherwise stay for later tests in the process.
    page->appearancePicker()->setCurrentIndex(0);
    EXPECT_FALSE(Appearance::isDark());
}

TEST_F(SettingsPagesTest, TheGeneralPageKeepsAnUnknownSoundAndShowsNoChoiceForIt) {
    Defaults::shared().set("sound.hang", "Nope");
    Defaults::shared().set("appAppearance", "purple");
    SettingsView view(nullptr);
    auto* page = pageOf<GeneralPage>(view, Section::general);
    ASSERT_TRUE(page);
    // An unknown sound leaves the picker with no selection, while an unknown appearance is shown
    // as the default. Neither is written back.
    EXPECT_EQ(page->soundPickers()[0]->currentIndex(), -1);
    EXPECT_EQ(page->appearancePicker()->currentData().toString(), "system");
    EXPECT_EQ(Defaults::shared().stringValue("sound.hang"), "Nope");
    EXPECT_EQ(Defaults::shared().stringValue("appAppearance"), "purple");
}

TEST_F(SettingsPagesTest, ChoosingALanguageRedrawsTheWindowInItOnTheSameTab) {
    SettingsView view(nullptr);
    auto* page = pageOf<GeneralPage>(view, Section::general);
    ASSERT_TRUE(page);
    page->languagePicker()->setCurrentIndex(1);
    // The choice leads to a new page, so `page` and its pickers are not touched after this wait;
    // the view is asked for the page again.
    QTest::qWait(50);
    EXPECT_EQ(Defaults::shared().stringValue("appLanguage"), "zh-Hans");
    EXPECT_EQ(view.section(), Section::general);
    EXPECT_EQ(view.languageToken(), 1);
    auto* rebuilt = qobject_cast<GeneralPage*>(view.page());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->languagePicker()->currentData().toString(), "zh-Hans");
    Localization::setLanguage(Localization::Language::english);
}

TEST_F(SettingsPagesTest, TheInvocationPageSwapsRowsWithTheStyleAndWritesOnlyWhatChanged) {
    // Not a modifier the page offers: the picker shows "option" for it, and changing the style
    // later must still leave "fn" stored.
    Defaults::shared().set("deckFlipModifier", "fn");
    SettingsView view(nullptr);
    view.show();
    auto* page = pageOf<InvocationPage>(view, Section::invocation);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->stylePicker()->currentData().toString(), "modifier");
    EXPECT_EQ(page->defaultDeckPicker()->currentData().toString(), "clipboard");
    EXPECT_EQ(page->flipPicker()->currentData().toString(), "option");
    EXPECT_EQ(page->restPicker()->currentData().toString(), "standard");
    EXPECT_TRUE(page->noteMarkSwitch()->isChecked());
    EXPECT_TRUE(page->propMarkSwitch()->isChecked());
    // The picker may be hidden itself or sit in a hidden row. isVisibleTo() also sees a hidden
    // parent between it and the page.
    EXPECT_TRUE(page->leftPicker()->isHidden() || !page->leftPicker()->isVisibleTo(page));
    EXPECT_EQ(page->clipboardRecorder()->shownText(), "Ctrl+Alt+C");
    EXPECT_EQ(page->notesRecorder()->shownText(), "Ctrl+Alt+N");

    page->stylePicker()->setCurrentIndex(0);
    EXPECT_EQ(Defaults::shared().stringValue("invokeStyle"), "halves");
    EXPECT_TRUE(page->leftPicker()->isVisibleTo(page));
    EXPECT_FALSE(page->flipPicker()->isVisibleTo(page));
    EXPECT_EQ(page->leftPicker()->currentData().toString(), "clipboard");
    EXPECT_EQ(page->rightPicker()->currentData().toString(), "notes");
    EXPECT_TRUE(page->styleNote()->text().contains("left half"));
    EXPECT_EQ(Defaults::shared().stringValue("deckFlipModifier"), "fn");
    // The left picker shows "clipboard" merely as its default. Bringing it into view must not
    // store that.
    EXPECT_FALSE(Defaults::shared().contains("dropDeckLeft"));

    page->rightPicker()->setCurrentIndex(0);
    page->restPicker()->setCurrentIndex(0);
    page->propMarkSwitch()->setChecked(false);
    EXPECT_EQ(Defaults::shared().stringValue("dropDeckRight"), "clipboard");
    EXPECT_EQ(Defaults::shared().stringValue("restDelay"), "sensitive");
    // The key records that the mark is off, so a switch set to false stores true. The other mark
    // was not touched and has no key.
    EXPECT_EQ(Defaults::shared().value("ropeMark.off.prop"), QVariant(true));
    EXPECT_FALSE(Defaults::shared().contains("ropeMark.off.note"));
}

TEST_F(SettingsPagesTest, TheCapturePageGuardsTheLastLanguageAndStoresChoicesInCatalogueOrder) {
    TranslationTargets::setChosen({"zh-Hans", "en"});
    SettingsView view(nullptr);
    auto* page = pageOf<CapturePage>(view, Section::capture);
    ASSERT_TRUE(page);
    // The list goes from zh-Hans, en to zh-Hans, en, ja, and after the two removals below to en
    // alone. The current target moves to "en" as well, since zh-Hans is no longer chosen.
    page->toggleLanguage("ja", true);
    EXPECT_EQ(Defaults::shared().stringList("translationTargets"), (QStringList{"zh-Hans", "en", "ja"}));
    EXPECT_EQ(page->languagesMenu()->text(), "简体中文 · English · 日本語");
    page->toggleLanguage("zh-Hans", false);
    page->toggleLanguage("ja", false);
    EXPECT_EQ(page->targetCodes(), QStringList{"en"});
    EXPECT_EQ(Defaults::shared().stringValue("translationTarget"), "en");
    // Removing the last language is refused and the list stays as it is.
    page->toggleLanguage("en", false);
    EXPECT_EQ(page->targetCodes(), QStringList{"en"});

    // A list holding one code twice still has one language: it stays.
    Defaults::shared().set("translationTargets", QStringList{"fr", "fr"});
    // Going to another section and back builds a new capture page, which reads the list just
    // stored.
    view.setSection(Section::clipboard);
    auto* fresh = pageOf<CapturePage>(view, Section::capture);
    ASSERT_TRUE(fresh);
    fresh->toggleLanguage("fr", false);
    EXPECT_EQ(Defaults::shared().stringList("translationTargets"), (QStringList{"fr", "fr"}));
}

TEST_F(SettingsPagesTest, TheCapturePageFollowsTheSharedSwitchesAndTheEditorHints) {
    SettingsView view(nullptr);
    auto* page = pageOf<CapturePage>(view, Section::capture);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hintsSwitch()->isChecked());
    page->hintsSwitch()->setChecked(false);
    EXPECT_EQ(Defaults::shared().value("editorShortcutHints"), QVariant(false));
    EXPECT_FALSE(page->apiExpanded());
    EXPECT_FALSE(page->apiRows()->isVisibleTo(page));
    QTest::mouseClick(page->apiHeader(), Qt::LeftButton);
    EXPECT_TRUE(page->apiExpanded());
    // Opening the rows does not by itself enable the test button.
    EXPECT_FALSE(page->testButton()->isEnabled());
}

} // namespace

namespace {

TEST(AboutPageTest, ShowsTheProjectsVersionSelectableAndTheNoticesInASheetReturnCloses) {
    AboutPage page;
    EXPECT_EQ(page.versionLabel()->text(), AppInfo::version());
    // The macro carries the project's version from the build, so the page and the build cannot
    // drift apart unnoticed.
    EXPECT_EQ(AppInfo::version(), QStringLiteral(QUILLANE_PROJECT_VERSION));
    EXPECT_TRUE(page.versionLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    for (const char* notice : {"GNU General Public License", "version 3", "Qt 6", "Tesseract", "ZXing-C++", "FFmpeg", "QtKeychain", "Poppler", "FFTW"})
        EXPECT_TRUE(AboutPage::licenceText().contains(notice)) << notice;
    bool closedByReturn = false;
    // showLicence() does not return until the sheet is closed, so the key press is scheduled
    // beforehand and happens in the sheet's own event loop. If there is no sheet, the ASSERT
    // leaves just this lambda and `closedByReturn` stays false.
    QTimer::singleShot(200, [&] {
        QDialog* sheet = page.licenceSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->size(), QSize(460, 400));
        QTest::keyClick(sheet, Qt::Key_Return);
        closedByReturn = !sheet->isVisible();
    });
    page.showLicence();
    EXPECT_TRUE(closedByReturn);
    // Once closed, the sheet is no longer handed out.
    EXPECT_EQ(page.licenceSheet(), nullptr);
}

} // namespace

namespace {

TEST(GeneralPageWithALine, SoundsSwitchOffKeepsTheChosenNamesAndBringsThemBack) {
    // This test has no fixture, so it empties the profile itself.
    for (const QString& key : Defaults::shared().keys())
        Defaults::shared().remove(key);
    Line line;
    // Stored before the page is built, because the page takes the picker's choice from the
    // settings.
    Line::setSound("Glass", Line::SoundEvent::hang);
    GeneralPage page(&line);
    page.show();
    ASSERT_TRUE(page.soundSwitch()->isEnabled());
    EXPECT_TRUE(page.soundSwitch()->isChecked());
    EXPECT_EQ(page.soundPickers()[0]->currentText(), "Glass");
    // Nothing is stored for this third sound, so the picker shows its default name.
    EXPECT_EQ(page.soundPickers()[2]->currentText(), "Submarine");
    page.soundSwitch()->setChecked(false);
    // The key is the reverse of the switch: off stores true. The names have keys of their own,
    // which is why "Glass" is still there when the sounds come back.
    EXPECT_EQ(Defaults::shared().value("soundOff"), QVariant(true));
    EXPECT_FALSE(page.soundRows()->isVisible());
    page.soundSwitch()->setChecked(true);
    // Switching on again stores false and does not remove the key.
    EXPECT_EQ(Defaults::shared().value("soundOff"), QVariant(false));
    EXPECT_TRUE(page.soundRows()->isVisible());
    EXPECT_EQ(Defaults::shared().stringValue("sound.hang"), "Glass");
}

} // namespace

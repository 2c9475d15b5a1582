/*
 * Builds the capture settings tab, where a change goes to its store or hook without a separate
 * step to apply it. The language menu writes its choice and then reads back what was stored. The
 * API key travels through the keyring, which answers later by callback, so storing, testing and
 * the first read all finish in lambdas. showTesting derives the state of the Test and Clear
 * buttons from testing_ and the key field. A settings notification brings the peeking and inbox
 * switches back in line when they were changed elsewhere.
 */
#include "settings/CapturePage.h"

#include "core/CallIfSet.h"
#include "core/Door.h"
#include "core/QuillaneLog.h"
#include "core/ShortcutHints.h"
#include "intake/Inbox.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"
#include "platform/OutsideText.h"
#include "settings/HotkeyRecorder.h"
#include "settings/PillButton.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsShell.h"
#include "settings/SettingsSymbol.h"
#include "settings/SleepyField.h"
#include "settings/TranslationCatalogue.h"
#include "settings/TranslationTargets.h"
#include "translation/KeyVault.h"
#include "translation/TranslationAPI.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillane {

namespace {

using F = SettingsForm;

const QString refusedLogLine = QStringLiteral("Translation: the keychain refused the key — left unchanged");
const QString keyPrompt = QStringLiteral("sk-…");

// With no reader installed the answer is true, so the switch shows as on.
bool peeksNow() {
    const auto& read = SettingsShell::shared().peeksAtNew;
    return read ? read() : true;
}

} // namespace

// The chosen codes are loaded before the body runs, because addLanguages already ticks the menu
// from them.
CapturePage::CapturePage(QWidget* parent) : QWidget(parent), targetCodes_(TranslationTargets::chosen()) {
    auto* form = new SettingsForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    addShortcut(form->addSection());
    addPeeking(form->addSection());
    addInbox(form->addSection());
    addEditorHints(form->addSection());
    addLanguages(form->addSection());
    addTranslationAPI(form->addSection());
    form->finish();
    // Connected once the sections stand, since the handler uses peeks_ and inbox_.
    connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged, this,
            [this] { rereadSharedSwitches(); });
}

void CapturePage::addShortcut(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("Shortcuts")));
    recorder_ = new HotkeyRecorder(Door::capture, true);
    section->addWidget(F::row(F::localized("Capture the screen"), recorder_));
}

void CapturePage::addPeeking(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("After a capture")));
    peeks_ = F::toggle(F::localized("Show the line when something new arrives"), peeksNow());
    // Without a setter the switch stays visible but cannot be clicked.
    peeks_->setEnabled(bool(SettingsShell::shared().setPeeksAtNew));
    section->addWidget(peeks_);
    connect(peeks_, &QCheckBox::toggled, this, [](bool on) { SettingsShell::shared().setPeeksAtNew(on); });
}

void CapturePage::addInbox(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("The screenshot folder")));
    const bool possible = Inbox::canRedirect();
    // Where redirecting is impossible the switch shows off, whatever the stored setting says, and
    // the note below it gives the reason.
    inbox_ = F::toggle(F::localized("Hang new screenshots"), possible && Inbox::screenshotInboxEnabled());
    inbox_->setEnabled(possible);
    section->addWidget(inbox_);
    // Outside text: the desktop's own reason, set as plain text.
    inboxNote_ = F::note(possible ? QString() : Inbox::cannotRedirectReason());
    inboxNote_->setVisible(!possible);
    section->addWidget(inboxNote_);
    // Connected after the starting value is set, so building the page does not write the setting
    // back.
    connect(inbox_, &QCheckBox::toggled, this, [](bool on) {
        if (const auto& set = SettingsShell::shared().setScreenshotInbox)
            set(on);
    });
}

// setChecked emits toggled just when the value differs, so an unchanged switch stays quiet. A
// changed one runs its handler as well and hands the new value to the setter once more.
void CapturePage::rereadSharedSwitches() {
    peeks_->setChecked(peeksNow());
    inbox_->setChecked(Inbox::canRedirect() && Inbox::screenshotInboxEnabled());
}

void CapturePage::addEditorHints(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("Capture editor")));
    hints_ = F::toggle(F::localized("Show capture editor shortcuts"), ShortcutHints::isEnabled());
    section->addWidget(hints_);
    section->addWidget(F::note(F::localized("Each tool shows its letter key in the corner. Copy, Overwrite and the zoom keys "
                                     "use the usual Ctrl combinations and are left plain.")));
    connect(hints_, &QCheckBox::toggled, this, [](bool on) { ShortcutHints::setEnabled(on); });
}

void CapturePage::addLanguages(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("Translation")));
    languages_ = new QToolButton;
    languages_->setPopupMode(QToolButton::InstantPopup);
    languages_->setFixedWidth(300);
    languages_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(languages_);
    for (const TranslationLanguage& language : TranslationCatalogue::all()) {
        QAction* item = menu->addAction(language.name);
        item->setCheckable(true);
        item->setData(language.code);
        // triggered answers the user's choice and not setChecked, so showLanguages can tick items
        // without coming back into toggleLanguage. The code is copied because the loop's reference
        // ends with the loop.
        connect(item, &QAction::triggered, this, [this, code = language.code](bool on) { toggleLanguage(code, on); });
    }
    languages_->setMenu(menu);
    section->addWidget(F::row(F::localized("Languages"), languages_));
    section->addWidget(F::note(F::localized("The translate button's menu offers exactly these. Which one it uses is chosen "
                                     "there.")));
    // Needs the menu attached, since it goes through languages_->menu().
    showLanguages();
}

void CapturePage::showLanguages() {
    QStringList names;
    for (const QString& code : targetCodes_) {
        // A chosen code the catalogue does not know is left out of the button's text but stays in
        // targetCodes_.
        if (const auto language = TranslationCatalogue::named(code))
            names.append(language->name);
    }
    languages_->setText(names.join(QStringLiteral(" · ")));
    for (QAction* item : languages_->menu()->actions())
        item->setChecked(targetCodes_.contains(item->data().toString()));
}

void CapturePage::toggleLanguage(const QString& code, bool on) {
    // Works on a copy, so a refused change leaves targetCodes_ as it was.
    QStringList codes = targetCodes_;
    if (on) {
        if (!codes.contains(code))
            codes.append(code);
    } else {
        // The last language stays: counted as distinct catalogue codes, so a code stored
        // twice cannot make the last one look like two.
        QSet<QString> distinct;
        // One known code stored twice beside one unknown code makes three entries but a single
        // distinct language, so switching that language off is refused.
        for (const QString& each : codes) {
            if (TranslationCatalogue::named(each))
                distinct.insert(each);
        }
        if (distinct.size() < 2) {
            // Qt has already unticked the item by the time triggered arrives, so the menu must be
            // redrawn to tick it again.
            showLanguages();
            return;
        }
        // Removes repeated entries of the code too; a single one left over would keep the language
        // chosen.
        codes.removeAll(code);
    }
    TranslationTargets::setChosen(codes);
    // The page shows what the store now returns, not what was asked of it.
    targetCodes_ = TranslationTargets::chosen();
    showLanguages();
}

void CapturePage::addTranslationAPI(QVBoxLayout* section) {
    apiHeader_ = new QToolButton;
    apiHeader_->setObjectName(QStringLiteral("translationAPI"));
    apiHeader_->setAutoRaise(true);
    apiHeader_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Right to left puts the chevron after the text instead of before it.
    apiHeader_->setLayoutDirection(Qt::RightToLeft);
    apiHeader_->setFont(F::headline(QString())->font());
    apiHeader_->setText(F::localized("Translation API"));
    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(apiHeader_);
    headerRow->addStretch(1);
    section->addLayout(headerRow);
    connect(apiHeader_, &QToolButton::clicked, this, &CapturePage::flipAPI);

    apiRows_ = new QWidget;
    auto* rows = new QVBoxLayout(apiRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    endpoint_ = new SleepyField(TranslationAPI::endpoint(), false, TranslationAPI::defaultEndpoint);
    endpoint_->setFixedWidth(300);
    endpoint_->commit = [this] { TranslationAPI::setEndpoint(endpoint_->text()); };
    rows->addWidget(F::row(F::localized("Address"), endpoint_));
    model_ = new SleepyField(TranslationAPI::model(), false, TranslationAPI::defaultModel);
    model_->setFixedWidth(300);
    model_->commit = [this] { TranslationAPI::setModel(model_->text()); };
    rows->addWidget(F::row(F::localized("Model"), model_));

    // Starts empty and is filled by readStoredKey once the keyring answers.
    key_ = new SleepyField(QString(), true, keyPrompt);
    key_->setFixedWidth(240);
    clearKey_ = new PillButton(F::localized("Clear"));
    auto* keyControls = new QHBoxLayout;
    keyControls->setSpacing(8);
    keyControls->addWidget(key_);
    keyControls->addWidget(clearKey_);
    rows->addWidget(F::row(F::localized("API key"), keyControls));
    keyRefusal_ = F::note(F::localized("The keyring refused the key. The key stored before stays in force."));
    // Dropping the explicit colour role lets the label fall back to its inherited one, normally
    // WindowText, which is the colour turned orange below.
    keyRefusal_->setForegroundRole(QPalette::NoRole);
    QPalette orange = keyRefusal_->palette();
    orange.setColor(QPalette::WindowText, QColor(0xd0, 0x70, 0x10));
    keyRefusal_->setPalette(orange);
    keyRefusal_->hide();
    rows->addWidget(keyRefusal_);
    // Keeps both buttons in step while typing. A running test holds Test disabled whatever the
    // field contains.
    key_->edited = [this](const QString& text) { clearKey_->setEnabled(!text.isEmpty()); test_->setEnabled(!testing_ && !text.isEmpty()); };
    key_->commit = [this] { storeKey(); };
    connect(clearKey_, &QPushButton::clicked, this, &CapturePage::clearKey);

    test_ = new PillButton(F::localized("Test"));
    testResult_ = F::note(QString());
    testResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // At most three lines: a long answer or error does not grow the section.
    testResult_->setWordWrap(true);
    // With a line spacing of 15 this allows 3 × 15 + 2 = 47 pixels.
    testResult_->setMaximumHeight(3 * testResult_->fontMetrics().lineSpacing() + 2);
    testResult_->hide();
    auto* testRow = new QHBoxLayout;
    testRow->setSpacing(10);
    testRow->addWidget(test_);
    testRow->addWidget(testResult_, 1);
    rows->addLayout(testRow);
    connect(test_, &QPushButton::clicked, this, &CapturePage::runTest);
    rows->addWidget(F::note(F::localized("If this API key is filled in, translation uses that key's model by default.")));
    section->addWidget(apiRows_);
    // Comes after key_, clearKey_ and test_ exist, as it uses all three; the keyring's answer
    // below leads to it again.
    showTesting(false);
    showAPI(false);
    readStoredKey();
}

void CapturePage::readStoredKey() {
    // Locked until the answer arrives, so the stored key cannot overwrite something typed in the
    // meantime.
    key_->setEnabled(false);
    key_->setPlaceholderText(F::localized("Reading the keyring…"));
    KeyVault::read(this, [this](const std::optional<QString>& key) {
        key_->setPlaceholderText(keyPrompt);
        key_->setEnabled(true);
        // No stored key and an empty one look the same here: an empty field.
        key_->setText(key.value_or(QString()));
        // Passes the present state back in, just to work out the buttons again for the key that
        // has arrived.
        showTesting(testing_);
        emit keyRead();
    });
}

void CapturePage::flipAPI() {
    showAPI(!apiExpanded_);
}

void CapturePage::showAPI(bool open) {
    apiExpanded_ = open;
    // The rows are hidden, not destroyed, so folding the section keeps what its fields hold.
    apiRows_->setVisible(open);
    QImage chevron = SettingsSymbol::tinted(QStringLiteral("chevron.down"), 10, palette().color(QPalette::PlaceholderText),
                                            devicePixelRatioF());
    // A quarter turn anticlockwise makes the downward chevron point right while the section is
    // closed.
    if (!open)
        chevron = chevron.transformed(QTransform().rotate(-90));
    apiHeader_->setIcon(QIcon(QPixmap::fromImage(chevron)));
}

// Stores the field's text without surrounding spaces, an empty text included. The answer comes
// through a callback: the refusal note is updated first, then keyStored is emitted, and then runs
// last, whether or not the key was taken. It is captured by copy because it has to outlive this
// call.
void CapturePage::storeKey(std::function<void(bool taken)> then) {
    KeyVault::write(key_->text().trimmed(), this, [this, then](bool taken) {
        // Never the key itself: only that it was refused.
        if (!taken)
            QuillaneLog::write(refusedLogLine);
        keyRefusal_->setVisible(!taken);
        emit keyStored(taken);
        callIfSet(then, taken);
    });
}

void CapturePage::clearKey() {
    // Emptied first, because storeKey takes the key from the field. An earlier test result spoke
    // of the old key, so it goes too.
    key_->setText(QString());
    storeKey();
    testResult_->clear();
    testResult_->hide();
    showTesting(false);
}

// Sets testing_ and everything that depends on it together. Test needs a key and no running test,
// while Clear needs just a key.
void CapturePage::showTesting(bool testing) {
    testing_ = testing;
    test_->setText(testing ? F::localized("Testing…") : F::localized("Test"));
    test_->setEnabled(!testing && !key_->text().isEmpty());
    clearKey_->setEnabled(!key_->text().isEmpty());
    // The two labels differ in width, so the layout is told to measure the button again.
    test_->updateGeometry();
}

void CapturePage::runTest() {
    // The disabled button already stops clicks, but runTest may also be called directly.
    if (testing_)
        return;
    showTesting(true);
    testResult_->clear();
    testResult_->hide();
    // Copied at the press, since the fields can change before the keyring answers. The key is
    // trimmed as in storeKey, so the key tested equals the key stored.
    const QString model = model_->text();
    const QString endpoint = endpoint_->text();
    const QString key = key_->text().trimmed();
    // A test on the key stored before would answer for a key the field does not show.
    storeKey([this, model, endpoint, key](bool taken) {
        // A refused key ends the run before the model and address are stored or the endpoint is
        // asked.
        if (!taken)
            return showTestResult(false, F::localized("The keyring refused the key. The key stored before stays in force."));
        // test is handed the key but neither model nor address, so both are stored before it
        // starts.
        TranslationAPI::setModel(model);
        TranslationAPI::setEndpoint(endpoint);
        TranslationAPI::test(
            this,
            [this](bool ok, const QString& detail) {
                // The endpoint's answer is outside text: plain, its controls marked, isolated from ours.
                showTestResult(ok, OutsideText::isolated(OutsideText::shown(detail)));
            },
            key);
    });
}

// Refusals and answers both end here. The testing state is lifted first and testAnswered emitted
// last, so a listener finds the result already showing and the buttons up to date.
void CapturePage::showTestResult(bool ok, const QString& detail) {
    showTesting(false);
    testResult_->setText((ok ? F::localized("Works") : F::localized("Did not work")) + QStringLiteral(" · ") + detail);
    testResult_->show();
    emit testAnswered();
}

} // namespace quillane

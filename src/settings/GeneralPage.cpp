/*
 * Builds five sections of controls that show the current settings and write a change back as soon
 * as it is made. Starting values are set before the handlers are connected, so building the page
 * writes nothing through them. Two settings take a longer way round: a language change is queued
 * until the picker's handler has returned, and the login switch is read back after toggling, since
 * the request may not have taken effect. line_ may be null, and then the sound switch is off and
 * disabled.
 */
#include "settings/GeneralPage.h"

#include "core/Line.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Defaults.h"
#include "platform/SystemSounds.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillane {

namespace {

using F = SettingsForm;

// system leaves the switch by break and shares the final return with any value outside the listed
// cases.
QString label(Appearance::Choice choice) {
    switch (choice) {
    case Appearance::Choice::light: return F::localized("Light");
    case Appearance::Choice::dark: return F::localized("Dark");
    case Appearance::Choice::system: break;
    }
    return F::localized("Same as the system");
}

} // namespace

GeneralPage::GeneralPage(Line* line, QWidget* parent) : QWidget(parent), line_(line) {
    auto* form = new SettingsForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    addAppearance(form->addSection());
    addLanguage(form->addSection());
    addLogin(form->addSection());
    addPaging(form->addSection());
    addSounds(form->addSection());
    form->finish();
}

void GeneralPage::addAppearance(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("Appearance & behaviour")));
    QList<std::pair<QString, QVariant>> choices;
    // Each label is paired with its raw value, so a choice is recognised by its data and not by
    // text that changes with the language.
    for (const Appearance::Choice choice : Appearance::allCases())
        choices.append({label(choice), Appearance::rawValue(choice)});
    appearance_ = F::picker(choices, Appearance::rawValue(Appearance::current()));
    section->addWidget(F::row(F::localized("Appearance"), appearance_));
    connect(appearance_, &QComboBox::currentIndexChanged, this, [this] {
        Appearance::setCurrent(Appearance::fromRawValue(appearance_->currentData().toString()));
    });
}

void GeneralPage::addLanguage(QVBoxLayout* section) {
    using L = Localization::Language;
    // The two language names are not translated, so readers can find their own while the window is
    // in the other one.
    language_ = F::picker({{F::localized("Same as the system"), Localization::rawName(L::system)},
                           {QStringLiteral("简体中文"), Localization::rawName(L::zhHans)},
                           {QStringLiteral("English"), Localization::rawName(L::english)}},
                          Localization::rawName(Localization::language()));
    section->addWidget(F::row(F::localized("Language"), language_));
    section->addWidget(F::note(F::localized("Changes apply at once.")));
    connect(language_, &QComboBox::currentIndexChanged, this, [this] {
        // The notification rebuilds the whole window, this page with it: nothing may run after.
        const auto chosen = Localization::fromRawName(language_->currentData().toString());
        // Queued on qApp, this runs after the picker's signal has unwound, so the picker is not
        // destroyed inside its own handler. Only chosen is captured, so nothing here depends on
        // the page. An unrecognised raw name falls back to system.
        QMetaObject::invokeMethod(qApp, [chosen] { Localization::setLanguage(chosen.value_or(Localization::Language::system)); },
                                  Qt::QueuedConnection);
    });
}

void GeneralPage::addLogin(QVBoxLayout* section) {
    const SettingsShell& shell = SettingsShell::shared();
    // The hook may be unset, so it is tested before the call; without it the switch shows off.
    atLogin_ = F::toggle(F::localized("Open at login"), shell.isLoginEnabled && shell.isLoginEnabled());
    // turnLogin calls this hook without testing it, so the switch stays disabled while there is
    // none.
    atLogin_->setEnabled(bool(shell.toggleLaunchAtLogin));
    section->addWidget(atLogin_);
    connect(atLogin_, &QCheckBox::toggled, this, [this] { turnLogin(); });
}

// The hook is given no target state. If turning on does not take, isLoginEnabled still answers
// false and the switch goes back to off.
void GeneralPage::turnLogin() {
    const SettingsShell& shell = SettingsShell::shared();
    shell.toggleLaunchAtLogin();
    // Back to the real state, without running this handler (and its alert) a second time.
    const QSignalBlocker quiet(atLogin_);
    atLogin_->setChecked(shell.isLoginEnabled && shell.isLoginEnabled());
}

void GeneralPage::addPaging(QVBoxLayout* section) {
    Defaults& defaults = Defaults::shared();
    // The last argument is the value used when nothing is stored: reversed swiping starts on, side
    // buttons start off.
    panReversed_ = F::toggle(F::localized("Swipe the other way"), defaults.boolValue(panReversedKey, true));
    sideButtons_ = F::toggle(F::localized("Mouse side buttons page"), defaults.boolValue(sideButtonPagingKey, false));
    sideButtonNote_ = F::note(F::localized("Off by default. If another app has recorded these buttons as a global shortcut, "
                                    "both will answer at once, and that cannot be prevented from here. The wheel and "
                                    "the arrows page without this."));
    sideButtonNote_->setVisible(sideButtons_->isChecked());
    section->addWidget(panReversed_);
    section->addWidget(sideButtons_);
    section->addWidget(sideButtonNote_);
    connect(panReversed_, &QCheckBox::toggled, this, [](bool on) { Defaults::shared().set(panReversedKey, on); });
    connect(sideButtons_, &QCheckBox::toggled, this, [this](bool on) {
        Defaults::shared().set(sideButtonPagingKey, on);
        sideButtonNote_->setVisible(on);
    });
}

void GeneralPage::addSounds(QVBoxLayout* section) {
    // The stored key means off while the switch means on, so the value is inverted here and again
    // in the handler: switching on stores false.
    const bool on = line_ && !Defaults::shared().boolValue(Line::soundOffKey, false);
    soundOn_ = F::toggle(F::localized("Sounds"), on);
    soundOn_->setEnabled(bool(line_));
    section->addWidget(soundOn_);
    soundRows_ = new QWidget;
    auto* rows = new QVBoxLayout(soundRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    // These calls also set the order of soundPickers_: hang, remove, reminder.
    rows->addWidget(soundRow(F::localized("Card arrives"), int(Line::SoundEvent::hang)));
    rows->addWidget(soundRow(F::localized("Card is taken down"), int(Line::SoundEvent::remove)));
    rows->addWidget(soundRow(F::localized("Reminder"), int(Line::SoundEvent::reminder)));
    soundRows_->setVisible(on);
    section->addWidget(soundRows_);
    connect(soundOn_, &QCheckBox::toggled, this, [this](bool now) {
        if (line_)
            Defaults::shared().set(Line::soundOffKey, !now);
        soundRows_->setVisible(now);
    });
}

// eventIndex is a Line::SoundEvent passed as an int and cast back here. The handler captures
// picker and event by value, because these locals are gone when it runs.
QWidget* GeneralPage::soundRow(const QString& label, int eventIndex) {
    const auto event = Line::SoundEvent(eventIndex);
    QList<std::pair<QString, QVariant>> choices{{F::localized("No sound"), QString()}};
    for (const QString& name : SystemSounds::names())
        choices.append({name, name});
    // A stored name that is not offered leaves the picker empty, and stays stored.
    auto* picker = F::picker(choices, Line::soundName(event));
    picker->setFixedWidth(150);
    soundPickers_.append(picker);
    connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, event] {
        const QString name = picker->currentData().toString();
        // play is given the event and not the name, so the new choice is stored before it is
        // previewed.
        Line::setSound(name, event);
        if (!name.isEmpty() && line_)
            line_->play(event);
    });
    return F::row(label, picker);
}

} // namespace quillane

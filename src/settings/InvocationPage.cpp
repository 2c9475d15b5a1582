/*
 * Builds three sections of settings and passes each choice on as soon as it is made, with no
 * separate step to apply it. The pickers pair a shown name with a raw value, and the raw value is
 * what goes to the settings. The style picker also decides, through showStyle(), which of two
 * groups of rows is visible. Shortcuts are left to one HotkeyRecorder per door, and the rope's
 * switches also tell the running line, if there is one.
 */
#include "settings/InvocationPage.h"

#include "core/Door.h"
#include "core/DropDeck.h"
#include "core/Line.h"
#include "core/LineKeeper.h"
#include "platform/Defaults.h"
#include "settings/HotkeyRecorder.h"
#include "settings/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quillane {

namespace {

using F = SettingsForm;

// deckPicker() stores these names, so changing one would cut the link to choices already saved.
// Whatever is not notes counts as the clipboard.
QString deckName(Line::Deck deck) {
    return deck == Line::Deck::notes ? QStringLiteral("notes") : QStringLiteral("clipboard");
}

// The holder adds no margins of its own, so its rows are not indented against those placed
// directly in the section.
QVBoxLayout* bareColumn(QWidget* holder) {
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

} // namespace

InvocationPage::InvocationPage(QWidget* parent) : QWidget(parent) {
    auto* form = new SettingsForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    addComing(form->addSection());
    addShortcuts(form->addSection());
    addRope(form->addSection());
    form->finish();
}

// The chosen deck arrives as an int and is cast back to Line::Deck here. The connection is made
// once the picker is built, so filling it stores nothing. The key is captured by value because the
// slot runs long after this call.
QComboBox* InvocationPage::deckPicker(const QString& key, int chosen) {
    auto* picker = F::picker({{F::localized("Clipboard"), deckName(Line::Deck::clipboard)},
                              {F::localized("Notes"), deckName(Line::Deck::notes)}},
                             deckName(Line::Deck(chosen)));
    connect(picker, &QComboBox::currentIndexChanged, this,
            [picker, key] { Defaults::shared().set(key, picker->currentData().toString()); });
    return picker;
}

void InvocationPage::addComing(QVBoxLayout* section) {
    using Style = DropDeck::Style;
    using Flip = DropDeck::Flip;
    using Rest = DropDeck::Rest;
    section->addWidget(F::headline(F::localized("How the line comes down")));
    style_ = F::picker({{F::localized("Left and right of the notch"), DropDeck::rawValue(Style::halves)},
                        {F::localized("A modifier key"), DropDeck::rawValue(Style::modifier)}},
                       DropDeck::rawValue(DropDeck::style()));
    section->addWidget(F::row(F::localized("Style"), style_));
    connect(style_, &QComboBox::currentIndexChanged, this, [this] {
        Defaults::shared().set(DropDeck::styleKey, style_->currentData().toString());
        showStyle();
    });

    // Both groups are built whatever the style, and the hidden one keeps its pickers' values, so
    // changing the style back and forth loses nothing.
    modifierRows_ = new QWidget;
    QVBoxLayout* modifierColumn = bareColumn(modifierRows_);
    defaultDeck_ = deckPicker(DropDeck::defaultDeckKey, int(DropDeck::defaultDeck()));
    modifierColumn->addWidget(F::row(F::localized("Default deck"), defaultDeck_));
    // The key names carry their glyph and read the same in every language.
    flip_ = F::picker({{F::localized("None"), DropDeck::rawValue(Flip::none)},
                       {QStringLiteral("Alt"), DropDeck::rawValue(Flip::option)},
                       {QStringLiteral("Ctrl"), DropDeck::rawValue(Flip::control)},
                       {QStringLiteral("Super"), DropDeck::rawValue(Flip::command)},
                       {QStringLiteral("Shift"), DropDeck::rawValue(Flip::shift)}},
                      DropDeck::rawValue(DropDeck::flip()));
    modifierColumn->addWidget(F::row(F::localized("Flip key"), flip_));
    // The picker holds raw strings, so the choice is turned back into a Flip before DropDeck takes
    // it. The rest delay below works the same way.
    connect(flip_, &QComboBox::currentIndexChanged, this,
            [this] { DropDeck::setFlip(DropDeck::flipFromRawValue(flip_->currentData().toString())); });
    section->addWidget(modifierRows_);

    halvesRows_ = new QWidget;
    QVBoxLayout* halvesColumn = bareColumn(halvesRows_);
    left_ = deckPicker(DropDeck::leftKey, int(DropDeck::left()));
    right_ = deckPicker(DropDeck::rightKey, int(DropDeck::right()));
    halvesColumn->addWidget(F::row(F::localized("Left half"), left_));
    halvesColumn->addWidget(F::row(F::localized("Right half"), right_));
    section->addWidget(halvesRows_);

    rest_ = F::picker({{F::localized("Sensitive"), DropDeck::rawValue(Rest::sensitive)},
                       {F::localized("Standard"), DropDeck::rawValue(Rest::standard)},
                       {F::localized("Relaxed"), DropDeck::rawValue(Rest::relaxed)}},
                      DropDeck::rawValue(DropDeck::rest()));
    section->addWidget(F::row(F::localized("Rest delay"), rest_));
    connect(rest_, &QComboBox::currentIndexChanged, this,
            [this] { DropDeck::setRest(DropDeck::restFromRawValue(rest_->currentData().toString())); });
    styleNote_ = F::note(QString());
    section->addWidget(styleNote_);
    // Comes last because it needs both row groups and the note to exist.
    showStyle();
}

// Goes by the picker's current entry and shows exactly one group. With halves chosen, the left and
// right pickers appear and the default deck and flip key disappear; another value does the
// reverse.
void InvocationPage::showStyle() {
    const bool halves = style_->currentData().toString() == DropDeck::rawValue(DropDeck::Style::halves);
    modifierRows_->setVisible(!halves);
    halvesRows_->setVisible(halves);
    styleNote_->setText(halves ? F::localized("Rest on the left half of the top edge for one deck, on the right half for "
                                       "the other. No screen here has a notch: resting on the top edge brings the "
                                       "left half's deck.")
                               : F::localized("Resting brings the default deck; holding the flip key brings the other one."));
}

void InvocationPage::addShortcuts(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("Shortcuts")));
    // The true demands a modifier: a key pressed without one leaves the recorder waiting.
    clipboardRecorder_ = new HotkeyRecorder(Door::clipboard, true);
    notesRecorder_ = new HotkeyRecorder(Door::notes, true);
    section->addWidget(F::row(F::localized("Open the clipboard"), clipboardRecorder_));
    section->addWidget(F::row(F::localized("Open the notes"), notesRecorder_));
    section->addWidget(F::note(F::localized("Click one, then press the new combination. Esc cancels.")));
}

void InvocationPage::addRope(QVBoxLayout* section) {
    Defaults& defaults = Defaults::shared();
    section->addWidget(F::headline(F::localized("While the line is down")));
    // The stored key says off while the switch says shown, hence the negation here and in the
    // slot. With nothing stored, boolValue() falls back to false and the button is shown;
    // switching it off stores true.
    noteMark_ = F::toggle(F::localized("Show the new note button"), !defaults.boolValue(noteMarkOffKey, false));
    propMark_ = F::toggle(F::localized("Show the lock button"), !defaults.boolValue(propMarkOffKey, false));
    section->addWidget(noteMark_);
    section->addWidget(propMark_);
    section->addWidget(F::note(F::localized("The two buttons sit on the rope, in the dip above the cards. A propped line is "
                                     "put away with Esc from anywhere.")));
    connect(noteMark_, &QCheckBox::toggled, this, [](bool on) {
        Defaults::shared().set(noteMarkOffKey, !on);
        // The line is looked up at each toggle because there may be none. The setting is already
        // stored by then; a running line is told as well.
        if (Line* line = LineKeeper::line())
            line->setShowsNoteMark(on);
    });
    connect(propMark_, &QCheckBox::toggled, this, [](bool on) {
        Defaults::shared().set(propMarkOffKey, !on);
        if (Line* line = LineKeeper::line())
            line->setShowsPropMark(on);
    });
}

} // namespace quillane

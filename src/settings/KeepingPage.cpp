/*
 * Shows how much is stored, sets how long it is kept and clears pictures, clipboard cards or notes
 * on request. Each clean-up first asks through confirm, then acts on the line from LineKeeper, and
 * measure() takes new figures and shows them. Pictures are measured straight after the sweep. A
 * deck takes longer: cleanDeck() notes which cards should go, and measureWhenDown() waits for the
 * line's change signals until the last of them has left. Without a line the deck buttons are
 * disabled.
 */
#include "settings/KeepingPage.h"

#include "core/Attic.h"
#include "core/LineKeeper.h"
#include "core/Localization.h"
#include "intake/Inbox.h"
#include "platform/Defaults.h"
#include "settings/PillButton.h"
#include "settings/SettingsForm.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace quillane {

namespace {

using F = SettingsForm;

// Lists the cards whose departure measureWhenDown() will wait for. Pinned cards are left out,
// since waiting for one that stays would never end, and so are those already falling. Of five
// cards, one pinned and one falling, three ids remain.
QList<QUuid> unpinnedStanding(const QList<Tolped>& cards) {
    QList<QUuid> ids;
    for (const Tolped& card : cards) {
        if (!card.pinned && !card.falling)
            ids.append(card.id);
    }
    return ids;
}

// Numbers and sizes in the app's language, not only the system's.
QLocale figuresLocale() {
    switch (Localization::language()) {
    case Localization::Language::zhHans: return QLocale(QLocale::Chinese, QLocale::China);
    case Localization::Language::english: return QLocale(QLocale::English, QLocale::UnitedStates);
    case Localization::Language::system: break;
    }
    return QLocale::system();
}

// With no ids to look for the answer is false, so measureWhenDown() measures at once.
bool anyStillThere(const QList<Tolped>& cards, const QList<QUuid>& ids) {
    return std::any_of(cards.begin(), cards.end(), [&](const Tolped& card) { return ids.contains(card.id); });
}

} // namespace

KeepingPage::KeepingPage(QWidget* parent) : QWidget(parent), stats_(StorageStats::measure()) {
    confirm = [this](const QString& title, const QString& text) { return ask(this, title, text); };
    auto* form = new SettingsForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    addFigures(form->addSection());
    addCleanUps(form->addSection());
    form->finish();
    // showFigures() writes to labels from addFigures() and to a button from addCleanUps(), so it
    // can only run after both.
    showFigures();
    updateDeckButtons();
}

void KeepingPage::addFigures(QVBoxLayout* section) {
    QList<std::pair<QString, QVariant>> choices;
    // The number is the entry's data and the text only its label: choosing "30 days" stores 30.
    for (const int days : {7, 14, 30, 90})
        choices.append({QString::number(days) + QLatin1Char(' ') + F::localized("days"), days});
    retention_ = F::picker(choices, Attic::retentionDays());
    section->addWidget(F::row(F::localized("Retention"), retention_));
    connect(retention_, &QComboBox::currentIndexChanged, this,
            [this] { Defaults::shared().set(retentionKey, retention_->currentData().toInt()); });
    cards_ = new QLabel;
    pictures_ = new QLabel;
    bytes_ = new QLabel;
    section->addWidget(F::row(F::localized("Cards"), cards_));
    section->addWidget(F::row(F::localized("Pictures"), pictures_));
    section->addWidget(F::row(F::localized("On disk"), bytes_));
    section->addWidget(F::note(F::localized("Cards older than the window chosen here, and the pictures they came with, are "
                                     "cleared when the app starts.")));
}

void KeepingPage::addCleanUps(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("Clean up")));
    openFolder_ = new PillButton(F::localized("Open folder"));
    cleanPictures_ = new PillButton(F::localized("Clean up"));
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(openFolder_);
    pictureButtons->addWidget(cleanPictures_);
    section->addWidget(F::row(F::localized("Clipboard pictures"), pictureButtons));
    cleanCards_ = new PillButton(F::localized("Clean up"));
    cleanNotes_ = new PillButton(F::localized("Clean up"));
    section->addWidget(F::row(F::localized("Clipboard cards"), cleanCards_));
    section->addWidget(F::row(F::localized("Notes"), cleanNotes_));
    section->addWidget(F::note(F::localized("Pictures are put in the Trash rather than deleted, so anything cleared can be "
                                     "recovered.")));
    section->addWidget(F::note(F::localized("The notes are kept nowhere else, so this cannot be undone.")));
    connect(openFolder_, &QPushButton::clicked, this, [] {
        Inbox::prepare();
        QDesktopServices::openUrl(QUrl::fromLocalFile(Inbox::folder()));
    });
    connect(cleanPictures_, &QPushButton::clicked, this, &KeepingPage::cleanPictures);
    connect(cleanCards_, &QPushButton::clicked, this, [this] { cleanDeck(Line::Deck::clipboard); });
    connect(cleanNotes_, &QPushButton::clicked, this, [this] { cleanDeck(Line::Deck::notes); });
}

void KeepingPage::showFigures() {
    const QLocale locale = figuresLocale();
    cards_->setText(locale.toString(stats_.cards));
    pictures_->setText(locale.toString(stats_.pictures));
    // The SI format counts in thousands and keeps one decimal: 1,500,000 bytes read as 1.5 MB in
    // English.
    bytes_->setText(locale.formattedDataSize(stats_.bytes, 1, QLocale::DataSizeSIFormat));
    cleanPictures_->setText(justCleaned_ ? F::localized("Cleaned") : F::localized("Clean up"));
    cleanPictures_->setEnabled(!justCleaned_);
    cleanPictures_->updateGeometry();
}

void KeepingPage::measure() {
    stats_ = StorageStats::measure();
    showFigures();
    emit measured();
}

void KeepingPage::updateDeckButtons() {
    Line* line = LineKeeper::line();
    cleanCards_->setEnabled(line && line->hasCards(Line::Deck::clipboard));
    cleanNotes_->setEnabled(line && line->hasCards(Line::Deck::notes));
}

// Setting an unchanged enabled state has no effect, so doing it in a paint does not set off
// repaint after repaint.
void KeepingPage::paintEvent(QPaintEvent* event) {
    // The deck buttons follow the line whenever the page is drawn.
    updateDeckButtons();
    QWidget::paintEvent(event);
}

void KeepingPage::cleanPictures() {
    if (!confirm(F::localized("Clean up clipboard pictures?"),
                 F::localized("Pictures are put in the Trash rather than deleted, so anything cleared can be recovered.")))
        return;
    if (Line* line = LineKeeper::line())
        line->sweepNow();
    // Set before measure(), whose showFigures() then writes "Cleaned" and disables the button. It
    // stays disabled until the timer clears the flag, so a second click cannot start another timer
    // in between.
    justCleaned_ = true;
    measure();
    QTimer::singleShot(cleanedMs, this, [this] {
        justCleaned_ = false;
        showFigures();
    });
}

void KeepingPage::cleanDeck(Line::Deck deck) {
    const bool notes = deck == Line::Deck::notes;
    const bool agreed = notes ? confirm(F::localized("Clear every note?"), F::localized("The notes are kept nowhere else, so this "
                                                                         "cannot be undone."))
                              : confirm(F::localized("Clear the clipboard?"),
                                        F::localized("Everything on the clipboard comes down. Its pictures are put in the "
                                              "Trash rather than deleted."));
    if (!agreed)
        return;
    // Fetched after the question, because the dialog runs its own event loop and the line may have
    // changed by the time it closes.
    Line* line = LineKeeper::line();
    if (!line) {
        measure();
        return;
    }
    // Has to be taken before clear(): cards already falling or gone afterwards would be missing
    // from the list, and the wait would end too soon.
    const QList<QUuid> goingDown = unpinnedStanding(notes ? line->notes() : line->items());
    line->clear(deck);
    measureWhenDown(deck, goingDown);
}

// Waits by id, not by number, so a card that arrives meanwhile does not hold up the figures. With
// A and B going down, the change that removes A finds B still there and returns; the one that
// removes B ends the wait. The caller must have made sure that a line exists.
void KeepingPage::measureWhenDown(Line::Deck deck, const QList<QUuid>& goingDown) {
    Line* line = LineKeeper::line();
    const auto cards = [line, deck]() -> const QList<Tolped>& {
        return deck == Line::Deck::notes ? line->notes() : line->items();
    };
    if (!anyStillThere(cards(), goingDown)) {
        measure();
        return;
    }
    // The cards come down one after another; the figures count once the last is gone.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto changed = deck == Line::Deck::notes ? &Line::notesChanged : &Line::itemsChanged;
    *connection = connect(line, changed, this, [this, cards, goingDown, connection] {
        if (anyStillThere(cards(), goingDown))
            return;
        // The slot ends its own connection, or later changes to the deck would each measure again.
        // The handle is shared because connect() returns it only after the lambda has captured it.
        disconnect(*connection);
        measure();
        // The repaint brings the deck buttons up to date through paintEvent().
        update();
    });
}

bool KeepingPage::ask(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox alert(parent);
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(title);
    alert.setInformativeText(text);
    QPushButton* cleanUp = alert.addButton(F::localized("Clean up"), QMessageBox::AcceptRole);
    alert.addButton(F::localized("Keep them"), QMessageBox::RejectRole);
    // Enter agrees to the clean-up. Esc or closing the box counts as the reject button, so the
    // comparison below gives false and nothing is cleared.
    alert.setDefaultButton(cleanUp);
    alert.exec();
    return alert.clickedButton() == cleanUp;
}

} // namespace quillane

/*
 * Builds three sections of switches, fields and folder rows, wired straight to the stores that own
 * the settings. A switch writes its value first and then updates the note or row that depends on
 * it. The folder actions share one path: change FolderWatchStore, call refreshFolderRows, then
 * have LineKeeper sync its watchers. A refresh draws the rows at once, then a detached thread
 * resolves the bookmarks and posts the unreachable ids back to the main thread, where the rows are
 * drawn again.
 */
#include "settings/ClipboardPage.h"

#include "core/LineKeeper.h"
#include "intake/FormatCopy.h"
#include "intake/ImageFileHanging.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"
#include "settings/LimitField.h"
#include "settings/PillButton.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsSymbol.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <thread>

namespace quillane {

namespace {

using F = SettingsForm;


// The reason addFolder and repickFolder give when isWatchable says no.
QString ownFolderText() {
    return F::localized("The app's own folder, and everything around or inside it, is already covered: pictures landing "
                 "there hang without help.");
}

} // namespace

// Trims, takes off one sign, checks the digits and converts, in that order, giving up at the first
// step that fails. A space, "+64" and a tab become "+64", then "64", and return 64.
std::optional<int> ClipboardPage::parsedLimit(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Testing start < end also stops text made of blanks alone: the two meet and mid returns an
    // empty string.
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    QString digits = text.mid(start, end - start);
    if (digits.isEmpty())
        return std::nullopt;
    // Only one sign comes off, so "+-5" still holds a minus and fails the digit check below.
    const bool negative = digits.startsWith(u'-');
    if (digits.startsWith(u'+') || negative)
        digits.remove(0, 1);
    // A lone sign leaves nothing here. Comparing with '0' to '9' admits ASCII digits only and
    // turns down "1 024" and "1.5".
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool fits = false;
    // Digits too long for 64 bits clear fits instead of wrapping into a number that might pass the
    // range check.
    const qlonglong magnitude = digits.toLongLong(&fits);
    if (!fits)
        return std::nullopt;
    // The sign goes back on before the range check, so "-5" fails as -5 rather than passing as 5.
    const qlonglong value = negative ? -magnitude : magnitude;
    if (value < ImageFileHanging::minLimitMB || value > ImageFileHanging::maxLimitMB)
        return std::nullopt;
    return int(value);
}

ClipboardPage::ClipboardPage(Line*, QWidget* parent) : QWidget(parent) {
    // A public member, so a caller can replace it after construction and answer without a dialog
    // opening.
    pickFolder = [this](const std::optional<QString>& startingAt) { return askForFolder(this, startingAt); };
    auto* form = new SettingsForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    addCopies(form->addSection());
    addPictureFiles(form->addSection());
    addFolders(form->addSection());
    form->finish();
    connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged, this, [this] {
        // Only moves the switch: the setter writes nothing for a value already stored.
        copyFormatted_->setChecked(FormatCopy::isEnabled());
    });
    // Has to follow addFolders, which creates the folderRows_ container this fills.
    refreshFolderRows();
}

void ClipboardPage::addCopies(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("Copies & pictures")));
    copyFormatted_ = F::toggle(F::localized("Copy with formatting"), FormatCopy::isEnabled());
    formattingNote_ = F::note(QString());
    section->addWidget(copyFormatted_);
    section->addWidget(formattingNote_);
    // toggled fires only on a change, so the first note text has to be set by hand.
    showFormatting();
    connect(copyFormatted_, &QCheckBox::toggled, this, [this](bool on) {
        FormatCopy::setEnabled(on);
        showFormatting();
    });
}

void ClipboardPage::showFormatting() {
    formattingNote_->setText(copyFormatted_->isChecked()
                                 ? F::localized("Single click copies and double click pastes with the formatting; a drag "
                                         "always comes out plain. Right-click holds Copy plain text, for the times "
                                         "formatting gets in the way.")
                                 : F::localized("Single click copies and double click pastes as plain text. Right-click "
                                         "holds Copy formatted, for the times you want it anyway."));
}

void ClipboardPage::addPictureFiles(QVBoxLayout* section) {
    imageFilesAsPictures_ = F::toggle(F::localized("Picture files show as thumbnails"), ImageFileHanging::isEnabled());
    section->addWidget(imageFilesAsPictures_);
    limit_ = new LimitField(QString::number(ImageFileHanging::limitMB()));
    limit_->setFixedWidth(72);
    auto* controls = new QHBoxLayout;
    controls->addWidget(limit_);
    auto* unit = new QLabel(QStringLiteral("MB"));
    unit->setForegroundRole(QPalette::PlaceholderText);
    controls->addWidget(unit);
    limitRow_ = F::row(F::localized("Copy limit"), controls);
    section->addWidget(limitRow_);
    picturesNote_ = F::note(QString());
    section->addWidget(picturesNote_);
    // Text that parsedLimit refuses, such as "2000", writes nothing, so the last accepted limit
    // stays stored.
    limit_->edited = [](const QString& text) {
        if (const std::optional<int> limit = parsedLimit(text))
            Defaults::shared().set(ImageFileHanging::limitKey, *limit);
    };
    // Replaces what was typed with the limit ImageFileHanging reports, so refused text does not
    // stay in the field.
    limit_->submitted = [this] { limit_->setBoundText(QString::number(ImageFileHanging::limitMB())); };
    connect(imageFilesAsPictures_, &QCheckBox::toggled, this, [this](bool on) {
        Defaults::shared().set(ImageFileHanging::enabledKey, on);
        showPictureFiles();
    });
    showPictureFiles();
}

// Hiding the row leaves the stored limit alone, so it is there again when the switch goes back on.
void ClipboardPage::showPictureFiles() {
    const bool on = imageFilesAsPictures_->isChecked();
    limitRow_->setVisible(on);
    picturesNote_->setText(on ? F::localized("When on, a copied picture file keeps a copy of itself in the app's folder, so "
                                      "the picture does not vanish when the original is deleted. A picture over the "
                                      "limit (1–1024 MB) shows only a file icon and hangs by reference: when the "
                                      "original is deleted the card greys out and can no longer be copied.")
                              : F::localized("A copied picture file hangs as a reference to the original, exactly like any "
                                      "other file."));
}

void ClipboardPage::addFolders(QVBoxLayout* section) {
    auto* add = new PillButton(F::localized("Add Folder…"));
    add->setObjectName(QStringLiteral("addFolder"));
    connect(add, &QPushButton::clicked, this, &ClipboardPage::addFolder);
    section->addWidget(F::row(F::localized("Add folders to watch"), add));
    // A container of its own, so rebuildFolderRows can empty it without touching the button above
    // or the note below.
    folderRows_ = new QWidget;
    auto* rows = new QVBoxLayout(folderRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    section->addWidget(folderRows_);
    section->addWidget(F::note(F::localized("Watch a folder and every new picture in it hangs on the line by itself. Add the "
                                     "folder where your screenshot tool saves its pictures — often Pictures or the "
                                     "Desktop.")));
}

// Draws twice: now with the stale ids of the previous look, and again once the new look has
// answered.
void ClipboardPage::refreshFolderRows() {
    folders_ = FolderWatchStore::entries();
    rebuildFolderRows();
    // Numbers this look. If a second refresh starts while the first is still resolving, look_ goes
    // from 1 to 2 and the first answer, carrying 1, is dropped below.
    const int look = ++look_;
    // The thread gets copies of the ids and bookmarks, so it never reads folders_, which the main
    // thread may replace meanwhile.
    QList<std::pair<QUuid, QByteArray>> bookmarks;
    for (const FolderWatchStore::Entry& entry : folders_)
        bookmarks.append({entry.id, entry.bookmark});
    QPointer<ClipboardPage> self(this);
    // Never joined: a folder on a hung mount keeps its thread, not the window.
    std::thread([self, look, bookmarks] {
        QSet<QUuid> stale;
        for (const auto& [id, bookmark] : bookmarks) {
            if (!FolderWatchStore::resolve(bookmark))
                stale.insert(id);
        }
        // Widgets may only be touched on the main thread, so the answer is queued there. qApp
        // receives it because the page may be gone by then.
        QMetaObject::invokeMethod(qApp, [self, look, stale] {
            // self is null once the page is destroyed, so it must be tested before look_ is read.
            if (!self || look != self->look_)
                return;
            self->stale_ = stale;
            self->rebuildFolderRows();
            emit self->foldersLookedAt();
        }, Qt::QueuedConnection);
    }).detach();
}

void ClipboardPage::rebuildFolderRows() {
    auto* rows = static_cast<QVBoxLayout*>(folderRows_->layout());
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here.
    // It returns null on an empty layout, which ends the loop.
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const FolderWatchStore::Entry& entry : folders_)
        rows->addWidget(folderRow(entry));
}

// Stale outranks enabled: an unreachable folder offers Re-pick even when switched on, while a
// reachable one offers Stop Watching or Watch.
QWidget* ClipboardPage::folderRow(const FolderWatchStore::Entry& entry) {
    const bool stale = stale_.contains(entry.id);
    auto* row = new QWidget;
    // The id tells the rows apart, since the button names below repeat in each row.
    row->setObjectName(entry.id.toString(QUuid::WithoutBraces));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new QLabel(entry.name);
    // A folder name can hold markup characters; plain text keeps the label from reading them as
    // rich text.
    name->setTextFormat(Qt::PlainText);
    names->addWidget(name);
    if (stale)
        names->addWidget(F::note(F::localized("This folder cannot be reached right now. Pick it again to keep watching it.")));
    line->addLayout(names, 1);
    auto* act = new PillButton(stale ? F::localized("Re-pick") : entry.enabled ? F::localized("Stop Watching") : F::localized("Watch"));
    act->setObjectName(QStringLiteral("folderAction"));
    // entry is captured by value because folders_, which it refers into, is replaced on each
    // refresh. The button acts on the state its row was drawn with.
    connect(act, &QPushButton::clicked, this, [this, entry, stale] {
        if (stale)
            repickFolder(entry);
        else
            switchFolder(entry);
    });
    line->addWidget(act);
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("removeFolder"));
    remove->setAutoRaise(true);
    remove->setIcon(QIcon(QPixmap::fromImage(SettingsSymbol::tinted(
        QStringLiteral("minus.circle"), 16, palette().color(QPalette::WindowText), devicePixelRatioF()))));
    remove->setToolTip(F::localized("Remove"));
    connect(remove, &QToolButton::clicked, this, [this, entry] { removeFolder(entry); });
    line->addWidget(remove);
    return row;
}

// A cancelled pick ends quietly and a refused one with an alert; either way the rows and watchers
// are not refreshed.
void ClipboardPage::addFolder() {
    const std::optional<QString> folder =
        pickFolder(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    if (!folder)
        return;
    if (!FolderWatchStore::isWatchable(*folder)) {
        refuse(ownFolderText());
        return;
    }
    if (!FolderWatchStore::add(*folder)) {
        refuse(F::localized("This folder is being watched already."));
        return;
    }
    refreshFolderRows();
    LineKeeper::syncFolderWatchers();
}

// The panel opens where the old bookmark resolves to, or with no given starting place when it does
// not resolve. replace gets the row's id, so the new folder goes to this same entry.
void ClipboardPage::repickFolder(const FolderWatchStore::Entry& entry) {
    const std::optional<QString> folder = pickFolder(FolderWatchStore::resolve(entry.bookmark));
    if (!folder)
        return;
    if (!FolderWatchStore::isWatchable(*folder)) {
        refuse(ownFolderText());
        return;
    }
    if (!FolderWatchStore::replace(entry.id, *folder)) {
        refuse(F::localized("This folder can no longer be watched from this row. Remove the row and add the folder again."));
        return;
    }
    refreshFolderRows();
    LineKeeper::syncFolderWatchers();
}

// Flips the state captured when the row was drawn; the refresh then gives the button its other
// label.
void ClipboardPage::switchFolder(const FolderWatchStore::Entry& entry) {
    FolderWatchStore::setEnabled(entry.id, !entry.enabled);
    refreshFolderRows();
    LineKeeper::syncFolderWatchers();
}

// The id may stay in stale_ until the next look answers, but no row asks for it by then.
void ClipboardPage::removeFolder(const FolderWatchStore::Entry& entry) {
    FolderWatchStore::remove(entry.id);
    refreshFolderRows();
    LineKeeper::syncFolderWatchers();
}

// exec blocks until the alert is closed, so the calling action returns only after that.
void ClipboardPage::refuse(const QString& reason) {
    QMessageBox alert(this);
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(F::localized("Cannot watch this folder"));
    alert.setInformativeText(reason);
    alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert.exec();
}

std::optional<QString> ClipboardPage::askForFolder(QWidget* parent, const std::optional<QString>& startingAt) {
    QFileDialog panel(parent);
    panel.setFileMode(QFileDialog::Directory);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (startingAt)
        panel.setDirectory(*startingAt);
    // The emptiness test guards constFirst, which must not be called on an empty list.
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    return panel.selectedFiles().constFirst();
}

} // namespace quillane

/*
 * Lets the user choose which kinds of data an import or export covers, and starts either one. The
 * stored options are the authority and scope_ is a copy of them: a toggle writes its option
 * through turn(), then reread() fetches the whole scope and refresh() brings the switches and
 * buttons into line. A change made elsewhere to a key with the options' prefix takes the same path
 * from reread() on.
 */
#include "settings/ImportExportSection.h"

#include "core/Localization.h"
#include "intake/SyncOptions.h"
#include "intake/TransferActions.h"
#include "core/SettingsAnswerNotifier.h"
#include "settings/TransferPrompts.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillane {

namespace {

QString label(SyncOption option) {
    switch (option) {
    case SyncOption::clipboardText:
        return Localization::localized("Clipboard text");
    case SyncOption::images:
        return Localization::localized("Pictures in history");
    case SyncOption::notes:
        return Localization::localized("Notes");
    case SyncOption::noteRecordings:
        return Localization::localized("Recordings in notes");
    }
    // Reached only by a value that none of the cases names.
    return {};
}

QLabel* heading(QWidget* parent) {
    auto* text = new QLabel(Localization::localized("Import and export"), parent);
    QFont font = text->font();
    font.setBold(true);
    // QFontInfo gives a size in points even for a font set in pixels, for which pointSizeF()
    // itself returns -1. A 10 point font becomes 11.5.
    font.setPointSizeF(QFontInfo(font).pointSizeF() * 1.15);
    text->setFont(font);
    text->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return text;
}

QLabel* caption(QWidget* parent) {
    auto* text = new QLabel(Localization::localized("Import merges card by card, keeps the newer copy of a duplicate "
                               "and leaves your existing cards in place."),
                            parent);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setPointSizeF(QFontInfo(font).pointSizeF() * 0.85);
    text->setFont(font);
    text->setForegroundRole(QPalette::PlaceholderText);
    return text;
}

} // namespace

ImportExportSection::ImportExportSection(QWidget* parent)
    : QWidget(parent), scope_(SyncOptions::enabled()) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(heading(this));
    for (const SyncOption option : SyncOptionNames::allCases()) {
        auto* box = new QCheckBox(label(option), this);
        box->setObjectName(SyncOptionNames::rawValue(option));
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) { turn(option, on); });
        switches_.insert(option, box);
        column->addWidget(box);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    exportButton_ = new QPushButton(Localization::localized("Export…"), this);
    importButton_ = new QPushButton(Localization::localized("Import…"), this);
    // At the row's trailing end.
    buttons->addStretch();
    buttons->addWidget(exportButton_);
    buttons->addWidget(importButton_);
    column->addLayout(buttons);
    column->addWidget(caption(this));

    // Both buttons read scope_ at the moment of the click, so they use the options as last reread.
    connect(exportButton_, &QPushButton::clicked, this,
            [this] { TransferActions::exportData(scope_, TransferPrompts::over(this)); });
    connect(importButton_, &QPushButton::clicked, this,
            [this] { TransferActions::importData(scope_, TransferPrompts::over(this)); });
    connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged, this,
            [this](const QString& key) {
                if (key.startsWith(SyncOptions::keyPrefix))
                    reread();
            });
    refresh();
}

void ImportExportSection::turn(SyncOption option, bool on) {
    SyncOptions::set(option, on);
    reread();
}

void ImportExportSection::reread() {
    scope_ = SyncOptions::enabled();
    refresh();
}

void ImportExportSection::refresh() {
    for (auto it = switches_.cbegin(); it != switches_.cend(); ++it) {
        // Without the blocker, setChecked() would emit toggled and call turn(), writing back a
        // setting that was only being shown.
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(scope_.contains(it.key()));
    }
    // Recordings depend on notes, so their switch is greyed while notes are out of the scope. The
    // pointer is used unchecked: allCases() has to include noteRecordings.
    switches_.value(SyncOption::noteRecordings)->setEnabled(scope_.contains(SyncOption::notes));
    // An empty scope leaves nothing to transfer and turns both buttons off; one chosen option is
    // enough to turn them on.
    exportButton_->setEnabled(!scope_.isEmpty());
    importButton_->setEnabled(!scope_.isEmpty());
}

} // namespace quillane

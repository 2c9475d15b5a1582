/*
 * Shows the capture switch above the import and export section. The setting itself lives behind
 * the shell's callbacks: storedHidden() reads it and the switch writes it. A change announced by
 * SettingsAnswerNotifier is read back into the switch.
 */
#include "settings/PrivacyTransferPage.h"

#include "core/SettingsAnswerNotifier.h"
#include "settings/ImportExportSection.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsShell.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quillane {

namespace {

using F = SettingsForm;

const QString hideKey = QStringLiteral("hideFromScreenCapture");

bool storedHidden() {
    const auto& read = SettingsShell::shared().isHiddenFromCapture;
    // With no reader set, the answer is false and nothing is called.
    return read && read();
}

} // namespace

PrivacyTransferPage::PrivacyTransferPage(QWidget* parent) : QWidget(parent) {
    auto* form = new SettingsForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    QVBoxLayout* privacy = form->addSection();
    hidden_ = F::toggle(F::localized("Hide from screenshots and recordings"), storedHidden());
    // Checked once, here, so the shell has to set its callback before the page is built.
    hidden_->setEnabled(bool(SettingsShell::shared().setHiddenFromCapture));
    privacy->addWidget(hidden_);
    privacy->addWidget(F::note(F::localized("The line, notes, previews and search stay out of this program's own captures. "
                                     "This desktop cannot keep them out of other programs' screenshots and "
                                     "recordings.")));
    // Connected after the stored value is in the switch, so building the page writes nothing back.
    connect(hidden_, &QCheckBox::toggled, this, [](bool on) { SettingsShell::shared().setHiddenFromCapture(on); });

    QVBoxLayout* transfer = form->addSection();
    transfer_ = new ImportExportSection;
    transfer_->layout()->setContentsMargins(0, 0, 0, 0);
    transfer->addWidget(transfer_);
    form->finish();

    connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged, this,
            [this](const QString& key) {
                // setChecked() emits toggled only on a real change, so an announcement of the
                // value already shown does not cause another write.
                if (key == hideKey)
                    hidden_->setChecked(storedHidden());
            });
}

} // namespace quillane

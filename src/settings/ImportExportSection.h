#pragma once

#include "intake/SyncOption.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace quillane {

// "Import and export" of the settings window: one switch per export-scope option, the export
// and import buttons and a caption. Follows every change of a "Transfer." setting, whoever
// made it.
class ImportExportSection : public QWidget {
    Q_OBJECT
public:
    explicit ImportExportSection(QWidget* parent = nullptr);

    const SyncScope& scope() const { return scope_; }
    QCheckBox* switchFor(SyncOption option) const { return switches_.value(option); }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* importButton() const { return importButton_; }

private:
    void turn(SyncOption option, bool on);
    void reread();
    void refresh();

    SyncScope scope_;
    QHash<SyncOption, QCheckBox*> switches_;
    QPushButton* exportButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
};

} // namespace quillane

#pragma once

#include <QWidget>

class QCheckBox;

namespace quillane {

class ImportExportSection;

// The "Privacy" tab: keeping the program's windows out of captures, and export and import
// with what they carry.
class PrivacyTransferPage : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyTransferPage(QWidget* parent = nullptr);

    QCheckBox* hideSwitch() const { return hidden_; }
    ImportExportSection* transfer() const { return transfer_; }

private:
    QCheckBox* hidden_ = nullptr;
    ImportExportSection* transfer_ = nullptr;
};

} // namespace quillane

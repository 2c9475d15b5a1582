#pragma once

#include <QWidget>

class QDialog;
class QLabel;

namespace quillane {

class PillButton;

// The "About" tab: the program's icon, name, version and what it is, and its licence with
// the notices of the libraries it runs on, in a sheet.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent = nullptr);

    QLabel* versionLabel() const { return version_; }
    PillButton* licenceButton() const { return licenceButton_; }
    // The sheet while it shows; none otherwise.
    QDialog* licenceSheet() const { return sheet_; }
    void showLicence();

    // The licence text, the same in every language.
    static QString licenceText();

private:
    QLabel* version_ = nullptr;
    PillButton* licenceButton_ = nullptr;
    QDialog* sheet_ = nullptr;
};

} // namespace quillane

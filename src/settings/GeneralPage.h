#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace quillane {

class Line;

// The "General" tab: the program's appearance, its interface language, starting at login,
// paging by swipe and side buttons, and the line's sounds.
class GeneralPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString panReversedKey = QStringLiteral("panReversed");
    static inline const QString sideButtonPagingKey = QStringLiteral("sideButtonPaging");

    explicit GeneralPage(Line* line, QWidget* parent = nullptr);

    QComboBox* appearancePicker() const { return appearance_; }
    QComboBox* languagePicker() const { return language_; }
    QCheckBox* loginSwitch() const { return atLogin_; }
    QCheckBox* panSwitch() const { return panReversed_; }
    QCheckBox* sideButtonSwitch() const { return sideButtons_; }
    QLabel* sideButtonNote() const { return sideButtonNote_; }
    QCheckBox* soundSwitch() const { return soundOn_; }
    // The sound pickers of "Card arrives", "Card is taken down" and "Reminder".
    QList<QComboBox*> soundPickers() const { return soundPickers_; }
    QWidget* soundRows() const { return soundRows_; }

private:
    void addAppearance(QVBoxLayout* section);
    void addLanguage(QVBoxLayout* section);
    void addLogin(QVBoxLayout* section);
    void addPaging(QVBoxLayout* section);
    void addSounds(QVBoxLayout* section);
    QWidget* soundRow(const QString& label, int event);
    void turnLogin();

    QPointer<Line> line_;
    QComboBox* appearance_ = nullptr;
    QComboBox* language_ = nullptr;
    QCheckBox* atLogin_ = nullptr;
    QCheckBox* panReversed_ = nullptr;
    QCheckBox* sideButtons_ = nullptr;
    QLabel* sideButtonNote_ = nullptr;
    QCheckBox* soundOn_ = nullptr;
    QWidget* soundRows_ = nullptr;
    QList<QComboBox*> soundPickers_;
};

} // namespace quillane

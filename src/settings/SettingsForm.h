#pragma once

#include <QScrollArea>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace quillane {

// The grouped form every settings page is: rounded sections on the window's ground, one
// under the other, scrolling when they do not fit. Each section is a column of rows. Texts
// are set as plain text, so folder names and error texts show as they are.
class SettingsForm : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // A new section at the end; its rows go into the returned column.
    QVBoxLayout* addSection();
    // Ends the form: what remains of the height stays empty below the sections.
    void finish();

    // The English text in the app's language.
    static QString localized(const char* english);
    static QLabel* headline(const QString& text);
    // A caption in the secondary colour, wrapping.
    static QLabel* note(const QString& text);
    // A switch with its label.
    static QCheckBox* toggle(const QString& text, bool on);
    // A label at the leading end and the control at the trailing end.
    static QWidget* row(const QString& label, QWidget* control);
    static QWidget* row(const QString& label, QLayout* controls);
    // A menu of choices; each item carries its value as data.
    static QComboBox* picker(const QList<std::pair<QString, QVariant>>& choices, const QVariant& chosen);

private:
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

} // namespace quillane

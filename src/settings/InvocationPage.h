#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace quillane {

class HotkeyRecorder;

// The "Invocation" tab: how a rest at the top of a screen brings the line down (by screen
// half or by a flip key, and after how long), the two deck shortcuts, and the rope's buttons.
class InvocationPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString noteMarkOffKey = QStringLiteral("ropeMark.off.note");
    static inline const QString propMarkOffKey = QStringLiteral("ropeMark.off.prop");

    explicit InvocationPage(QWidget* parent = nullptr);

    QComboBox* stylePicker() const { return style_; }
    QComboBox* defaultDeckPicker() const { return defaultDeck_; }
    QComboBox* flipPicker() const { return flip_; }
    QComboBox* leftPicker() const { return left_; }
    QComboBox* rightPicker() const { return right_; }
    QComboBox* restPicker() const { return rest_; }
    QLabel* styleNote() const { return styleNote_; }
    HotkeyRecorder* clipboardRecorder() const { return clipboardRecorder_; }
    HotkeyRecorder* notesRecorder() const { return notesRecorder_; }
    QCheckBox* noteMarkSwitch() const { return noteMark_; }
    QCheckBox* propMarkSwitch() const { return propMark_; }

private:
    void addComing(QVBoxLayout* section);
    void addShortcuts(QVBoxLayout* section);
    void addRope(QVBoxLayout* section);
    QComboBox* deckPicker(const QString& key, int chosen);
    void showStyle();

    QComboBox* style_ = nullptr;
    QComboBox* defaultDeck_ = nullptr;
    QComboBox* flip_ = nullptr;
    QComboBox* left_ = nullptr;
    QComboBox* right_ = nullptr;
    QComboBox* rest_ = nullptr;
    QWidget* modifierRows_ = nullptr;
    QWidget* halvesRows_ = nullptr;
    QLabel* styleNote_ = nullptr;
    HotkeyRecorder* clipboardRecorder_ = nullptr;
    HotkeyRecorder* notesRecorder_ = nullptr;
    QCheckBox* noteMark_ = nullptr;
    QCheckBox* propMark_ = nullptr;
};

} // namespace quillane

#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace quillane {

class HotkeyRecorder;
class PillButton;
class SleepyField;

// The "Capture" tab: the capture shortcut, peeking at new cards, the screenshot inbox, the
// editor's shortcut letters, the languages translations can go into, and the remote
// translation endpoint with its model, key and test. It owns no setting: each control reads
// and writes its owner's.
class CapturePage : public QWidget {
    Q_OBJECT
public:
    explicit CapturePage(QWidget* parent = nullptr);

    HotkeyRecorder* captureRecorder() const { return recorder_; }
    QCheckBox* peekSwitch() const { return peeks_; }
    QCheckBox* inboxSwitch() const { return inbox_; }
    QLabel* inboxNote() const { return inboxNote_; }
    QCheckBox* hintsSwitch() const { return hints_; }
    QToolButton* languagesMenu() const { return languages_; }
    QStringList targetCodes() const { return targetCodes_; }
    QWidget* apiRows() const { return apiRows_; }
    bool apiExpanded() const { return apiExpanded_; }
    QToolButton* apiHeader() const { return apiHeader_; }
    SleepyField* endpointField() const { return endpoint_; }
    SleepyField* modelField() const { return model_; }
    SleepyField* keyField() const { return key_; }
    PillButton* clearKeyButton() const { return clearKey_; }
    PillButton* testButton() const { return test_; }
    QLabel* testResult() const { return testResult_; }
    QLabel* keyRefusal() const { return keyRefusal_; }

    void toggleLanguage(const QString& code, bool on);
    void clearKey();
    void runTest();

signals:
    void testAnswered();
    // The keyring's answers: the stored key is in the field, or the field's key was stored.
    void keyRead();
    void keyStored(bool taken);

private:
    void addShortcut(QVBoxLayout* section);
    void addPeeking(QVBoxLayout* section);
    void addInbox(QVBoxLayout* section);
    void addEditorHints(QVBoxLayout* section);
    void addLanguages(QVBoxLayout* section);
    void addTranslationAPI(QVBoxLayout* section);
    void rereadSharedSwitches();
    void showLanguages();
    void readStoredKey();
    void storeKey(std::function<void(bool taken)> then = {});
    void showTestResult(bool ok, const QString& detail);
    void showTesting(bool testing);
    void flipAPI();
    void showAPI(bool open);

    HotkeyRecorder* recorder_ = nullptr;
    QCheckBox* peeks_ = nullptr;
    QCheckBox* inbox_ = nullptr;
    QLabel* inboxNote_ = nullptr;
    QCheckBox* hints_ = nullptr;
    QToolButton* languages_ = nullptr;
    QStringList targetCodes_;
    QToolButton* apiHeader_ = nullptr;
    QWidget* apiRows_ = nullptr;
    SleepyField* endpoint_ = nullptr;
    SleepyField* model_ = nullptr;
    SleepyField* key_ = nullptr;
    PillButton* clearKey_ = nullptr;
    PillButton* test_ = nullptr;
    QLabel* testResult_ = nullptr;
    QLabel* keyRefusal_ = nullptr;
    bool testing_ = false;
    bool apiExpanded_ = false;
};

} // namespace quillane

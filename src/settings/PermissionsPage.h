#pragma once

#include <QDBusConnection>
#include <QTimer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quillane {

class PillButton;

// The "Permissions" tab. This desktop has no permission panes: each row shows whether what
// stands in for a permission is there (XTEST for pasting, a readable screen, a notification
// service, an audio input), read again each second while the page shows and never while it
// is hidden. Below them the diagnostics commands.
class PermissionsPage : public QWidget {
    Q_OBJECT
public:
    enum class Row { accessibility, screenRecording, notifications, microphone };
    static constexpr int readEveryMs = 1000;

    explicit PermissionsPage(QWidget* parent = nullptr);

    bool isGranted(Row row) const;
    QString stateText(Row row) const;
    QLabel* noteOf(Row row) const;
    bool isReading() const { return ticker_.isActive(); }
    // Reads every row once: the notification service answers later, on the bus.
    void readStates();
    // The bus the notification service is looked for on (tests give a private one).
    void setBus(const QDBusConnection& bus) { bus_ = bus; }

    PillButton* openLogsButton() const { return openLogs_; }
    PillButton* copyLogsButton() const { return copyLogs_; }
    PillButton* exportButton() const { return export_; }
    // Writes the diagnostics to `path`: shown in the file manager, or the failure in an alert.
    void exportDiagnostics(const QString& path);
    // The file name the save panel proposes.
    static QString proposedName();

signals:
    void statesRead();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct RowViews {
        QLabel* symbol = nullptr;
        QLabel* mark = nullptr;
        QLabel* state = nullptr;
        QLabel* note = nullptr;
        bool granted = false;
    };
    void addRow(QVBoxLayout* section, Row row);
    void addDiagnostics(QVBoxLayout* section);
    void showRow(Row row, bool granted);
    void copyLogs();
    void askWhereToExport();

    QList<RowViews> rows_;
    QDBusConnection bus_ = QDBusConnection::sessionBus();
    QTimer ticker_;
    bool notificationsAsked_ = false;
    PillButton* openLogs_ = nullptr;
    PillButton* copyLogs_ = nullptr;
    PillButton* export_ = nullptr;
};

} // namespace quillane

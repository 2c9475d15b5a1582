#pragma once

#include "core/Line.h"
#include "intake/StorageStats.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillane {

// The "Keeping" tab: how long unpinned cards are kept, what the program keeps on disk, the
// pictures folder, and three clean-ups behind a confirmation.
class KeepingPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString retentionKey = QStringLiteral("retentionDays");
    static constexpr int cleanedMs = 2000;

    explicit KeepingPage(QWidget* parent = nullptr);

    // Asks before a clean-up; true for "Clean up". Tests answer it themselves.
    std::function<bool(const QString& title, const QString& text)> confirm;

    const StorageStats& stats() const { return stats_; }
    QComboBox* retentionPicker() const { return retention_; }
    QLabel* cardsFigure() const { return cards_; }
    QLabel* picturesFigure() const { return pictures_; }
    QLabel* bytesFigure() const { return bytes_; }
    QPushButton* openFolderButton() const { return openFolder_; }
    QPushButton* picturesButton() const { return cleanPictures_; }
    QPushButton* cardsButton() const { return cleanCards_; }
    QPushButton* notesButton() const { return cleanNotes_; }

    void cleanPictures();
    void cleanDeck(Line::Deck deck);

signals:
    // The figures were measured again.
    void measured();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addFigures(QVBoxLayout* section);
    void addCleanUps(QVBoxLayout* section);
    void measure();
    void showFigures();
    void updateDeckButtons();
    void measureWhenDown(Line::Deck deck, const QList<QUuid>& goingDown);
    static bool ask(QWidget* parent, const QString& title, const QString& text);

    StorageStats stats_;
    bool justCleaned_ = false;
    QComboBox* retention_ = nullptr;
    QLabel* cards_ = nullptr;
    QLabel* pictures_ = nullptr;
    QLabel* bytes_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QPushButton* cleanPictures_ = nullptr;
    QPushButton* cleanCards_ = nullptr;
    QPushButton* cleanNotes_ = nullptr;
};

} // namespace quillane

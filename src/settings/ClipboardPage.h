#pragma once

#include "intake/FolderWatchStore.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace quillane {

class Line;
class LimitField;

// The "Clipboard" tab: copying with formatting, copied picture files and their size limit,
// and the watched folders (through FolderWatchStore, the running watchers following through
// LineKeeper after every change).
class ClipboardPage : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardPage(Line* line, QWidget* parent = nullptr);

    // The limit rule: blanks and tabs around a base-10 whole number (an optional sign) from
    // 1 to 1024; anything else is no limit.
    static std::optional<int> parsedLimit(const QString& text);

    QCheckBox* formattingSwitch() const { return copyFormatted_; }
    QLabel* formattingNote() const { return formattingNote_; }
    QCheckBox* picturesSwitch() const { return imageFilesAsPictures_; }
    LimitField* limitField() const { return limit_; }
    QWidget* limitRow() const { return limitRow_; }
    QList<FolderWatchStore::Entry> folders() const { return folders_; }
    QSet<QUuid> staleFolders() const { return stale_; }
    QWidget* folderRows() const { return folderRows_; }

    // The folder panel, starting in `startingAt` when given; none when cancelled.
    std::function<std::optional<QString>(const std::optional<QString>& startingAt)> pickFolder;

    void addFolder();
    void repickFolder(const FolderWatchStore::Entry& entry);
    void switchFolder(const FolderWatchStore::Entry& entry);
    void removeFolder(const FolderWatchStore::Entry& entry);
    // Reads the list again; which folders cannot be reached is looked at off the main
    // thread (a hung network folder must not hang the window) and shown when known.
    void refreshFolderRows();

signals:
    // The look at the folders has answered and the rows show it.
    void foldersLookedAt();

private:
    void addCopies(QVBoxLayout* section);
    void addPictureFiles(QVBoxLayout* section);
    void addFolders(QVBoxLayout* section);
    void showFormatting();
    void showPictureFiles();
    void rebuildFolderRows();
    QWidget* folderRow(const FolderWatchStore::Entry& entry);
    void refuse(const QString& reason);
    static std::optional<QString> askForFolder(QWidget* parent, const std::optional<QString>& startingAt);

    QCheckBox* copyFormatted_ = nullptr;
    QLabel* formattingNote_ = nullptr;
    QCheckBox* imageFilesAsPictures_ = nullptr;
    LimitField* limit_ = nullptr;
    QWidget* limitRow_ = nullptr;
    QLabel* picturesNote_ = nullptr;
    QWidget* folderRows_ = nullptr;
    QList<FolderWatchStore::Entry> folders_;
    QSet<QUuid> stale_;
    int look_ = 0;
};

} // namespace quillane

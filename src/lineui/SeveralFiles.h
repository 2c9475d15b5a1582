#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QUrl>

namespace quillane {

// A file card's files in the zoom preview, one row each: the icon of its kind, its name and,
// when the files lie in more than one folder, the name of its folder. Only the rows in view
// are drawn, and each row's icon is looked up once, when it first comes into view.
class SeveralFiles : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int iconSize = 22;
    static constexpr int rowMargin = 14;
    static constexpr int iconGap = 10;
    static constexpr int rowPadding = 5;
    static constexpr int listPadding = 8;

    SeveralFiles();

    void show(const QList<QUrl>& files);
    const QList<QUrl>& files() const { return files_; }
    bool foldersDiffer() const { return foldersDiffer_; }
    static bool foldersDiffer(const QList<QUrl>& files);

    int rowHeight() const;
    // The row under a point of the viewport; -1 between or past the rows.
    int rowAt(QPoint point) const;
    // The icon a row shows (looked up and kept on first use).
    QIcon icon(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont nameFont() const;
    QFont folderFont() const;
    void updateScrollRange();
    void paintRow(QPainter& painter, int row, int top);

    QList<QUrl> files_;
    bool foldersDiffer_ = false;
    QHash<int, QIcon> icons_;
};

} // namespace quillane

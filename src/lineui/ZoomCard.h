#pragma once

#include "lineui/ZoomPreview.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

namespace quillane {

class FilePreview;
class ReadingText;
class SeveralFiles;
class ZoomPicture;

// What fills the zoom window: one card on its paper, large enough to read. A picture (with
// its first QR code), several files as a list, one file previewed by its kind (also a
// picture that does not load), a note's stored text or a text card's text. The paper moves
// a pinned window.
class ZoomCard : public QWidget {
    Q_OBJECT
public:
    enum class Content { none, picture, severalFiles, oneFile, reading };

    static constexpr int minWidth = 280;
    static constexpr int minHeight = 180;
    static constexpr qreal cornerRadius = 16;

    ZoomCard();

    void show(const ZoomPreview& preview);
    const ZoomPreview& preview() const { return preview_; }
    Content content() const { return content_; }

    ZoomPicture* picture() const { return picture_; }
    SeveralFiles* severalFiles() const { return files_; }
    FilePreview* filePreview() const { return file_; }
    ReadingText* readingText() const { return reading_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Content choose(const ZoomPreview& preview);
    // The picture at the path, decoded once for as long as the file stays as it was.
    std::optional<QImage> loadPicture(const QString& path);
    void showOnly(QWidget* child);

    ZoomPreview preview_;
    Content content_ = Content::none;
    ZoomPicture* picture_;
    SeveralFiles* files_;
    FilePreview* file_;
    ReadingText* reading_;
    QWidget* rim_;

    QString loadedPath_;
    QDateTime loadedStamp_;
    qint64 loadedSize_ = -1;
    std::optional<QImage> loaded_;
};

} // namespace quillane

#pragma once

#include <QIcon>
#include <QUrl>
#include <QWidget>

namespace quillane {

class MediaPlayback;
class PdfPages;
class ReadingText;
class ZoomPicture;

// One file, previewed by its kind once stat() has said it is a regular file: a picture, a
// film (its first frame at once, then playing on its own), a PDF's pages, the head of a text
// file in a monospaced face; anything else (a folder, a missing file, a device) its icon, name
// and size, a sound file playing on its own as well. Plays only while shown. Handed the same
// URL again, it reloads nothing.
class FilePreview : public QWidget {
    Q_OBJECT
public:
    enum class Mode { summary, picture, text, pdf };

    FilePreview();

    void show(const QUrl& url);
    const QUrl& url() const { return url_; }
    Mode mode() const { return mode_; }
    // What the summary says under the name: the size, or nothing for a missing file.
    QString detail() const { return detail_; }
    // The film or sound playing in it; inactive for any other file and while hidden.
    const MediaPlayback& playback() const { return *playback_; }
    // The picture shown in picture mode.
    const QImage& picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Mode load(const QString& path);
    void showOnly(QWidget* child);
    void playIfShown();

    QUrl url_;
    Mode mode_ = Mode::summary;
    QIcon icon_;
    QString name_;
    QString detail_;
    ZoomPicture* picture_;
    ReadingText* text_;
    PdfPages* pdf_;
    MediaPlayback* playback_;
    bool plays_ = false;
};

} // namespace quillane

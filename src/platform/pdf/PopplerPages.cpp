// The PDF side of `PdfDocument`, built as the module `libquillane_pdf.so`: everything that
// touches Poppler lives here, behind plain functions looked up by name.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>
#include <poppler-qt6.h>

extern "C" {

Q_DECL_EXPORT void* quillane_pdf_open(const QString& path) {
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked())
        return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return document.release();
}

Q_DECL_EXPORT int quillane_pdf_page_count(void* handle) {
    return static_cast<Poppler::Document*>(handle)->numPages();
}

Q_DECL_EXPORT QSizeF quillane_pdf_page_size(void* handle, int index) {
    const std::unique_ptr<Poppler::Page> page = static_cast<Poppler::Document*>(handle)->page(index);
    return page ? page->pageSizeF() : QSizeF();
}

Q_DECL_EXPORT QImage quillane_pdf_render(void* handle, int index, double dpi) {
    const std::unique_ptr<Poppler::Page> page = static_cast<Poppler::Document*>(handle)->page(index);
    return page ? page->renderToImage(dpi, dpi) : QImage();
}

Q_DECL_EXPORT void quillane_pdf_close(void* handle) {
    delete static_cast<Poppler::Document*>(handle);
}

} // extern "C"

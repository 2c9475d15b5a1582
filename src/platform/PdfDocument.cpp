/*
 * Reads PDFs through functions looked up by name in a loaded module, with the opened document held
 * as an opaque handle. open() collects every page size at once, render() draws a page on request,
 * and the destructor closes the handle.
 */
#include "platform/PdfDocument.h"

#include "platform/LoadedModule.h"

namespace quillane {

namespace {

LoadedModule& pdfModule() {
    static LoadedModule pdf(QStringLiteral("libquillane_pdf.so"), QStringLiteral(QUILLANE_PDF_MODULE));
    return pdf;
}


} // namespace

std::unique_ptr<PdfDocument> PdfDocument::open(const QString& path) {
    // The signatures given here must match the module's own, as a lookup by name cannot check
    // them.
    auto* openDocument = pdfModule().function<void*(const QString&)>("quillane_pdf_open");
    auto* pageCount = pdfModule().function<int(void*)>("quillane_pdf_page_count");
    auto* pageSize = pdfModule().function<QSizeF(void*, int)>("quillane_pdf_page_size");
    if (!openDocument || !pageCount || !pageSize)
        return nullptr;
    void* handle = openDocument(path);
    if (!handle)
        return nullptr;
    // The handle is owned from here on, so returning early for an empty document closes it too.
    std::unique_ptr<PdfDocument> document(new PdfDocument(handle));
    for (int i = 0; i < pageCount(handle); ++i)
        document->pageSizes_.append(pageSize(handle, i));
    if (document->pageSizes_.isEmpty())
        return nullptr;
    return document;
}

PdfDocument::PdfDocument(void* handle) : handle_(handle) {}

PdfDocument::~PdfDocument() {
    if (auto* close = pdfModule().function<void(void*)>("quillane_pdf_close"))
        close(handle_);
}

QImage PdfDocument::render(int index, double dpi) const {
    auto* renderPage = pdfModule().function<QImage(void*, int, double)>("quillane_pdf_render");
    return renderPage ? renderPage(handle_, index, dpi) : QImage();
}

} // namespace quillane

#pragma once

#include <QImage>
#include <QObject>
#include <QPrinter>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

namespace Kestrix::PDF {

class DocumentContext;
class ObjectWriting;
class PrintWorker;

// Printing the document, and pictures of its pages drawn at a size the caller asks for. Page
// objects with pending changes are written into the engine document first.
class DocumentPrinting : public QObject {
    Q_OBJECT
public:
    DocumentPrinting(DocumentContext& context, ObjectWriting& objects);
    ~DocumentPrinting() override;

    // Runs the print dialog and prints; empty when nothing was printed (cancelled, refused by
    // the document's permissions, or no printer).
    std::optional<QPrinter::PrintRange> PrintDocument();
    // The page drawn at exactly that size, handed to `then` on this thread; null for no page.
    void RequestPageCustomImage(int page, const QSize& size,
                                std::function<void(const QImage&)> then);

signals:
    void printError();

private:
    DocumentContext& m_context;
    ObjectWriting& m_objects;
    // Made on the first print, as a printer object asks the system for its printers.
    std::unique_ptr<PrintWorker> m_printWorker;
};

}  // namespace Kestrix::PDF

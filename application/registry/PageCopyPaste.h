#pragma once

#include <QObject>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PagesClipboard.h"
#include "model/SerialSteps.h"

namespace Kestrix::PDF {

class DocumentTable;
class GuiRelay;
class IPDFProvider;

// Copying pages of the current document to the page clipboard and pasting them back, into the
// same or another document. Each waits for the engine in turn with the registry's other
// actions. GUI thread only.
class PageCopyPaste : public QObject {
    Q_OBJECT
public:
    PageCopyPaste(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                  DocumentTable& documents, SerialSteps& steps);

    void CopyPages(QVariantList pageIndexes);
    // Inserts the held pages after page `index` of the current document.
    void PastePages(int index);

signals:
    // The pasted pages, once they are in.
    void selectChanged(int fromIndex, int pagesCount);

private:
    void CopyPagesOf(const std::string& key, const std::vector<std::uint32_t>& pages,
                     SerialSteps::Done done);
    void PastePagesInto(const std::string& key, int index);

    std::shared_ptr<IPDFProvider> m_engine;
    DocumentTable& m_documents;
    SerialSteps& m_steps;
    PagesClipboard m_pagesClipboard;
};

}  // namespace Kestrix::PDF

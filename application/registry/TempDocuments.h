#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "TempCopies.h"

namespace Kestrix::PDF {

class DocumentTable;
class PageModelRelays;

// Copies of the current document for the conversion and merge windows. The copy is an export
// of all pages: the open document keeps its own path and its unsaved state. GUI thread only.
class TempDocuments {
public:
    TempDocuments(DocumentTable& documents, PageModelRelays& relays);

    // Writes a copy of the current document; `then` gets its URL once written, an empty URL
    // when none was written.
    void SaveCurrentDocAsTempDoc(std::function<void(QUrl copy)> then);
    // Deletes a copy made here; any other file is left alone.
    bool RemoveTempDoc(QUrl copy);
    // Whether a path names a copy made here that is still there.
    bool IsOwnTempCopy(const QString& localPath) const;

private:
    DocumentTable& m_documents;
    PageModelRelays& m_relays;
    TempCopies m_tempCopies;
};

}  // namespace Kestrix::PDF

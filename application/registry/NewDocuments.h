#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <memory>

#include "model/SerialSteps.h"

namespace Kestrix::PDF {

class DocumentTable;
class GuiRelay;
class IPDFProvider;

// New documents with one blank page, named "New file <n>" in the default documents folder.
// Each waits for the engine in turn with the registry's other actions. GUI thread only.
class NewDocuments : public QObject {
    Q_OBJECT
public:
    NewDocuments(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                 DocumentTable& documents, SerialSteps& steps);

    void CreateNewDocument();

signals:
    void documentOpened(QUrl filePath);
    void createNewFileError();
    void errorDialogRequested(QString text);

private:
    // Tells the user when no more documents may open; whether it did.
    bool RefuseNewDocumentAtLimit();
    void StartNewDocument(SerialSteps::Done done);
    void FinishNewDocument(std::int64_t id, const QString& key, std::uint64_t number);

    std::shared_ptr<IPDFProvider> m_engine;
    std::shared_ptr<GuiRelay> m_relay;
    DocumentTable& m_documents;
    SerialSteps& m_steps;
    std::uint64_t m_newFileCounter = 0;
};

}  // namespace Kestrix::PDF

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/SerialSteps.h"

namespace Kestrix::PDF {

class DocumentTable;
class GuiRelay;
class IPDFProvider;
class TempDocuments;

// The merge window's document: its files are checked as they are added, then the pages of every
// file that can be added make one new document. Each waits for the engine in turn with the
// registry's other actions. GUI thread only.
class DocumentMerge : public QObject {
    Q_OBJECT
public:
    DocumentMerge(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                  DocumentTable& documents, SerialSteps& steps, TempDocuments& tempDocuments);

    // Checks a file as the merge window adds it, asking for the password of a protected one
    // (kept for the merge); mergeFileChecked tells the outcome.
    void CheckMergeFile(QUrl file);
    // Forgets the passwords the checks kept; checks still under way answer nothing.
    void ForgetCheckedFiles();
    // Opens a new document with the pages of every file that can be added; filesMerged tells
    // the files left out. The temporary copy is deleted only when every file was merged, as the
    // merge window keeps its list otherwise.
    void MergeFiles(QList<QUrl> filesList, QString tempDocPath, QString destMergePath);

signals:
    // {"status": 0 accepted, 2 refused with a "reason", 3 password declined}.
    void mergeFileChecked(QUrl file, QVariantMap check);
    // The files left out, each as {"url", "reason"}.
    void filesMerged(QVariantList failures);
    void documentOpened(QUrl filePath);
    void selectChanged(int fromIndex, int pagesCount);
    void switchToFSP();

private:
    struct MergeRun;
    void StartMerge(const QList<QUrl>& files, const QString& tempDocPath,
                    const QString& destMergePath, SerialSteps::Done done);
    void AddNextMergedFile(const std::shared_ptr<MergeRun>& run);
    // Shows the merged document when it has pages, and tells the files left out.
    void FinishMerge(const std::shared_ptr<MergeRun>& run, bool created);

    std::shared_ptr<IPDFProvider> m_engine;
    std::shared_ptr<GuiRelay> m_relay;
    DocumentTable& m_documents;
    SerialSteps& m_steps;
    TempDocuments& m_tempDocuments;
    // The passwords that opened the merge window's files when they were added, by local path.
    std::map<QString, std::string> m_checkedPasswords;
    // Counts ForgetCheckedFiles; a check whose number has passed answers nothing.
    std::uint64_t m_mergeChecks = 0;
};

}  // namespace Kestrix::PDF

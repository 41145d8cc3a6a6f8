#pragma once

#include <documenthub/IPDFProvider.h>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/FileToAdd.h"
#include "model/SerialSteps.h"

namespace Kestrix::PDF::Statistics {
class IFileOpenedTrackable;
}

namespace Kestrix::PDF {

class DocumentContext;
class TextSearch;

// Page operations: each is sent to the engine and returns at once; once the engine has done it,
// the rows, page information and handles are brought in line on the GUI thread. Operations run
// one after the other in the order asked, each against the pages the one before it left.
class PageOperations : public QObject {
    Q_OBJECT
public:
    // Every operation that renumbers pages ends the search under way: its hits name pages.
    // `fileOpenedTracker` (may be null) counts the files whose pages were added.
    PageOperations(DocumentContext& context, TextSearch& search,
                   std::shared_ptr<Statistics::IFileOpenedTrackable> fileOpenedTracker);

    void RotatePagesRequested(const QVariantList& pages, bool clockwise);
    // A half turn of each page; the order of the pages stays.
    void ReversePagesRequested(const QVariantList& pages);
    void DeletePagesRequested(const QVariantList& pages);
    // `to` counts positions before the move; a position outside 0..page count does nothing.
    void MovePages(const QVariantList& pages, int to);
    void AddBlankPage(int at);
    // How many pages an insertion added.
    using Inserted = std::function<void(int count)>;
    // Inserts every page of another open engine document at `at`; `inserted` gets how many the
    // document holds now that it did not before, once they are in.
    void CopyPagesFrom(const std::int64_t& sourceId, int at, Inserted inserted = {});
    // How AppendFiles and AppendFilesAfter ask for the password of a protected file.
    void SetAskPassword(AskPassword ask) { m_askPassword = std::move(ask); }
    // Inserts, from the end or after `index`, the pages of each PDF document or picture of the
    // map's "urls" in turn, as an operation of its own, asking for passwords. A file that cannot
    // be added is left out, the next one tried, and reported with appendError, except one whose
    // password the user declined. `infoOpening` goes to usage statistics with each added file.
    void AppendFiles(QVariantMap infoOpening);
    void AppendFilesAfter(QVariantMap infoOpening, int index);
    // True from the moment a page operation is asked for until the last one asked has finished.
    bool IsChangingPages() const;
    // Runs `then` once every page operation asked so far has finished: at once when none is.
    void AfterPageOperations(std::function<void()> then);
    int GetPagesCount() const;
    // In points; fetched and stored when the page information has not arrived yet.
    Size GetPageSize(unsigned page);

signals:
    void unknownError();
    void pagesInserted(int index, int count);
    void appendError(QString filePath);
    // The listed pages turned; their new sizes are in the model already.
    void pagesRotated(const QVariantList& pages);

private:
    void rotatePages(const QVariantList& pages, IPDFProvider::PageRotation rotation);
    void readTurnedPages(const QVariantList& pages, const std::vector<int>& rows,
                         const SerialSteps::Done& done);
    void forgetPageInfos(const std::vector<int>& rows);
    void finishOperation(const char* failure, bool changed);
    void removeRows(const std::vector<int>& rowsLargestFirst);
    void insertRows(int at, int count);
    // Inserts at once, as part of the operation under way.
    void insertPagesNow(std::int64_t sourceId, int at, const Inserted& inserted);
    struct FilesToAdd;
    void addFilesNow(const QList<QUrl>& files, int index, const AskPassword& ask,
                     QVariantMap infoOpening,
                     std::function<void(const std::vector<AddFailure>&)> done);
    void addNextFile(const std::shared_ptr<FilesToAdd>& adding);
    void insertOpenedFile(const std::shared_ptr<FilesToAdd>& adding, const QUrl& url,
                          const FileToAdd& opened, const std::function<void(AddFailure)>& failed);
    // The listed pages in list order; entries that name no page are logged and left out.
    std::vector<int> listedPages(const QVariantList& pages, const char* operation) const;
    void renumberHandles(int from, int to);

    DocumentContext& m_context;
    TextSearch& m_search;
    std::shared_ptr<Statistics::IFileOpenedTrackable> m_fileOpenedTracker;
    AskPassword m_askPassword;
};

}  // namespace Kestrix::PDF

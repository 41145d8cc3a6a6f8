/*
 * Changes the pages of an open document: turns, deletes, moves and inserts them. A request is
 * queued as a step on the document's operations, and the step has to call its done callback on
 * whichever way it ends, or the steps behind it would not start. A step that changes pages resets
 * the search, begins renumbering and asks the engine; the answer comes back through the relay to
 * the GUI thread, where rows, page information and handles are brought in line. Added files go
 * through the same insertion one by one, inside a single step.
 */
#include "model/PageOperations.h"

#include <documenthub/PageMoveRule.h>
#include <glog/logging.h>
#include <statistics/IFileOpenedTrackable.h>

#include <QFileInfo>
#include <algorithm>

#include "FileUtils.h"
#include "model/DocumentContext.h"
#include "model/PageTechData.h"
#include "model/TextSearch.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

namespace {

// A4 in points.
constexpr int kBlankPageWidth = 595;
constexpr int kBlankPageHeight = 842;

// Sorting comes first because std::unique drops only neighbouring duplicates: {4, 1, 4} becomes
// {1, 4, 4} and then {1, 4}.
std::vector<int> sortedDistinct(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

PageOperations::PageOperations(DocumentContext& context, TextSearch& search,
                               std::shared_ptr<Statistics::IFileOpenedTrackable> fileOpenedTracker)
    : m_context(context), m_search(search), m_fileOpenedTracker(std::move(fileOpenedTracker)) {}

bool PageOperations::IsChangingPages() const {
    return m_context.IsChangingPages();
}

// To be called inside the running step, not when the step is queued: rows are checked against the
// page count of that moment, which earlier steps may have changed. Duplicates stay in the result,
// so callers that need a row once pass it through sortedDistinct.
std::vector<int> PageOperations::listedPages(const QVariantList& pages,
                                             const char* operation) const {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(pages.size()));
    for (const QVariant& entry : pages) {
        bool ok = false;
        const int row = entry.toInt(&ok);
        if (ok && m_context.IsPageIndexValid(row))
            rows.push_back(row);
        else
            LOG(ERROR) << operation << ": no page " << entry.toString().toStdString();
    }
    return rows;
}

// Handles not made yet take their position as index when they are made.
void PageOperations::renumberHandles(int from, int to) {
    // `from` is -1 when removeRows has deleted row 0, and is raised to 0 here. With `to` below
    // `from`, as after an insertion at the very end, the loop does nothing.
    for (int i = std::max(from, 0); i <= to; ++i) {
        const auto position = static_cast<std::size_t>(i);
        if (Page* page = m_context.pages->GetPages().Find(position)) page->SetPageIndex(i);
        if (UI::Preview* preview = m_context.pages->GetPreviews().Find(position))
            preview->SetPageIndex(i);
    }
}

void PageOperations::rotatePages(const QVariantList& pages, IPDFProvider::PageRotation rotation) {
    m_context.operations.Add([this, pages, rotation](const SerialSteps::Done& done) {
        m_search.Reset();
        const std::vector<int> rows = listedPages(pages, "rotate pages");
        // Answers asked for before the turn carry the old size and orientation.
        m_context.pages->BeginRenumbering();
        std::vector<BridgeFuture<void>> turns;
        // Duplicates are kept here, so a page listed twice is sent two turns, though
        // readTurnedPages reads it back once.
        for (const int row : rows)
            turns.push_back(m_context.provider->RotatePage(
                m_context.documentId, static_cast<std::uint32_t>(row), rotation));
        AllThenOnGui<void>(
            std::move(turns), m_context.relay,
            [this, pages, rows, done] { readTurnedPages(pages, rows, done); },
            [this, rows, done] {
                // Some turns may have succeeded before another failed, so the stored information
                // of all the listed rows is dropped.
                forgetPageInfos(rows);
                finishOperation("rotate pages", false);
                done();
            });
    });
}

// The turned pages' new information is read once every turn is done: the worker serves the
// information requests before the turns.
void PageOperations::readTurnedPages(const QVariantList& pages, const std::vector<int>& rows,
                                     const SerialSteps::Done& done) {
    const std::vector<int> distinct = sortedDistinct(rows);
    std::vector<BridgeFuture<IPDFProvider::PageInfo>> infos;
    for (const int row : distinct)
        infos.push_back(
            m_context.provider->GetPageInfo(m_context.documentId, static_cast<std::uint32_t>(row)));
    AllThenOnGui<IPDFProvider::PageInfo>(
        std::move(infos), m_context.relay,
        [this, pages, distinct, done](const std::vector<IPDFProvider::PageInfo>& read) {
            // read[k] belongs to distinct[k]: the requests were sent in the order of `distinct`,
            // and both lists must keep that order and length.
            for (std::size_t k = 0; k < distinct.size(); ++k) {
                const auto position = static_cast<std::size_t>(distinct[k]);
                m_context.pages->GetPagesInfo()[position] = read[k];
                // Before UpdatePage, so that the view rebuilds the page's transformer. A page
                // without a handle gets its transformer when the handle is made.
                if (Page* handle = m_context.pages->GetPages().Find(position))
                    handle->MarkImageAsInvalid();
                if (UI::Preview* preview = m_context.pages->GetPreviews().Find(position))
                    preview->MarkImageAsInvalid();
                m_context.UpdatePage(distinct[k]);
            }
            // Renumbering ends before the signal and done comes last, so directly connected
            // receivers find the new sizes in place before the next step can change pages again.
            finishOperation(nullptr, true);
            emit pagesRotated(pages);
            done();
        },
        [this, distinct, done] {
            // The turns themselves succeeded and only reading them back failed, so the document
            // counts as changed and the old sizes are dropped.
            forgetPageInfos(distinct);
            finishOperation("rotate pages", true);
            done();
        });
}

// Read again when next needed.
void PageOperations::forgetPageInfos(const std::vector<int>& rows) {
    for (const int row : rows)
        if (m_context.IsPageIndexValid(row))
            m_context.pages->GetPagesInfo()[static_cast<std::size_t>(row)] = {};
}

// Ends the operation's renumbering. A failed operation (`failure` names it) may have changed
// the engine document all the same, so it marks the document changed too.
void PageOperations::finishOperation(const char* failure, bool changed) {
    // Closes the BeginRenumbering of the step. A path that began renumbering must come through
    // here once, or end it itself as insertPagesNow does.
    m_context.pages->EndRenumbering();
    if (failure) {
        LOG(ERROR) << failure << ": the engine failed";
        emit unknownError();
    }
    if (changed || failure) m_context.SetHasChanges(true);
}

void PageOperations::RotatePagesRequested(const QVariantList& pages, bool clockwise) {
    LOG(INFO) << "rotate pages requested";
    rotatePages(pages,
                clockwise ? IPDFProvider::RotateClockwise : IPDFProvider::RotateCounterClockwise);
}

void PageOperations::ReversePagesRequested(const QVariantList& pages) {
    LOG(INFO) << __PRETTY_FUNCTION__ << ": reverse pages requested";
    rotatePages(pages, IPDFProvider::RotateHalfTurn);
}

void PageOperations::DeletePagesRequested(const QVariantList& pages) {
    LOG(INFO) << __PRETTY_FUNCTION__ << ": delete pages requested";
    m_context.operations.Add([this, pages](const SerialSteps::Done& done) {
        m_search.Reset();
        // A row listed twice must be deleted once only: after the first deletion the same index
        // names the page that followed it.
        std::vector<int> rows = sortedDistinct(listedPages(pages, "delete pages"));
        // Leaves before BeginRenumbering, so there is no renumbering to end; the other early exits
        // of the steps keep to the same rule.
        if (rows.empty()) return done();
        // Largest first: each deletion leaves the smaller indexes in place.
        std::reverse(rows.begin(), rows.end());
        m_context.pages->BeginRenumbering();
        ThenOnGui(
            m_context.provider->DeletePages(m_context.documentId,
                                            IPDFProvider::PageList(rows.begin(), rows.end())),
            m_context.relay,
            [this, rows, done] {
                removeRows(rows);
                finishOperation(nullptr, true);
                done();
            },
            [this, done] {
                finishOperation("delete pages", false);
                done();
            });
    });
}

// `rows` largest first.
void PageOperations::removeRows(const std::vector<int>& rows) {
    auto& handles = m_context.pages->GetPages();
    auto& previews = m_context.pages->GetPreviews();
    auto& infos = m_context.pages->GetPagesInfo();
    for (const int row : rows) {
        // Handles, previews and page information are indexed by the same row, so all three lose
        // their entry inside one callback. Removing row by row also copes with gaps in the
        // selection, which a single range could not describe.
        m_context.RemovingRows(row, row, [&] {
            const auto position = static_cast<std::size_t>(row);
            // An item still holding a removed handle must not release or request under an
            // index that now belongs to another page.
            if (Page* handle = handles.Find(position)) handle->ResetPage();
            handles.Erase(position);
            if (UI::Preview* preview = previews.Find(position)) {
                preview->SetPageIndex(-1);
                preview->ResetData();
            }
            previews.Erase(position);
            infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(row));
        });
    }
    // The last entry is the smallest deleted row, and the pages behind it have moved up. Deleting
    // rows 5 and 2 of eight pages renumbers 1 to 5, the last row of the six that are left.
    renumberHandles(rows.back() - 1, m_context.PageCount() - 1);
}

void PageOperations::MovePages(const QVariantList& pages, int to) {
    m_context.operations.Add([this, pages, to](const SerialSteps::Done& done) {
        // `to` equal to the page count is valid and means behind the last page.
        if (to < 0 || to > m_context.PageCount()) return done();
        m_search.Reset();
        const std::vector<int> rows = sortedDistinct(listedPages(pages, "move pages"));
        if (rows.empty()) return done();
        const IPDFProvider::PageList indexes(rows.begin(), rows.end());
        const int count = static_cast<int>(rows.size());
        // The range covers every position whose page may differ after the move, and may be wider
        // than needed. Moving rows 5 and 6 to 2 gives 2 to 6; moving rows 1 and 2 to 5 among eight
        // pages gives 1 to 7, where to + count is 7. The cap at the last row matters when pages go
        // to the end.
        const int start = std::min(rows.front(), to);
        const int end = std::min(std::max(to + count, rows.back()), m_context.PageCount() - 1);
        // `to` counts positions before the move, so the row to update afterwards has to be worked
        // out separately.
        const int landed =
            static_cast<int>(MoveInsertionIndex(indexes, static_cast<std::uint32_t>(to)));
        m_context.pages->BeginRenumbering();
        ThenOnGui(
            m_context.provider->MovePages(m_context.documentId, indexes,
                                          static_cast<std::uint32_t>(to)),
            m_context.relay,
            [this, start, end, landed, done] {
                // The handles stay at their positions; the content behind them changed.
                for (int i = start; i <= end; ++i)
                    m_context.pages->GetPagesInfo()[static_cast<std::size_t>(i)] = {};
                renumberHandles(start, end);
                finishOperation(nullptr, true);
                // A move leaves the number of rows as it was, so the range is announced as changed
                // and no rows are removed or inserted.
                m_context.RowsChanged(start, end);
                m_context.UpdatePage(landed);
                done();
            },
            [this, done] {
                finishOperation("move pages", false);
                done();
            });
    });
}

void PageOperations::AddBlankPage(int at) {
    m_context.operations.Add([this, at](const SerialSteps::Done& done) {
        // Checked when the step runs, because steps queued earlier may have changed the page count
        // since the request.
        if (at < 0 || at > m_context.PageCount()) return done();
        m_search.Reset();
        m_context.pages->BeginRenumbering();
        ThenOnGui(
            m_context.provider->AddBlankPage(m_context.documentId, static_cast<std::uint32_t>(at),
                                             kBlankPageWidth, kBlankPageHeight),
            m_context.relay,
            [this, at, done] {
                insertRows(at, 1);
                finishOperation(nullptr, true);
                done();
            },
            [this, done] {
                finishOperation("add a blank page", false);
                done();
            });
    });
}

void PageOperations::insertRows(int at, int count) {
    // The last row is inclusive: two pages at 3 occupy rows 3 to 4. `count` must be at least 1, or
    // the range would end before it starts.
    m_context.InsertingRows(at, at + count - 1, [&] {
        for (int k = 0; k < count; ++k) m_context.pages->AddPage(at + k);
        // Only the pages behind the new ones have moved. After two pages went in at 3, renumbering
        // starts at 5.
        renumberHandles(at + count, m_context.PageCount() - 1);
    });
}

void PageOperations::AfterPageOperations(std::function<void()> then) {
    // Takes a place in the queue like any other step, which is what makes `then` wait for the
    // operations asked before it.
    m_context.operations.Add([then = std::move(then)](const SerialSteps::Done& done) {
        then();
        done();
    });
}

void PageOperations::CopyPagesFrom(const std::int64_t& sourceId, int at, Inserted inserted) {
    m_context.operations.Add([this, sourceId, at, inserted](const SerialSteps::Done& done) {
        // insertPagesNow calls its callback without testing it, so the optional `inserted` is
        // wrapped here. done follows it, so the caller hears the count before the next step
        // starts.
        insertPagesNow(sourceId, at, [inserted, done](int count) {
            if (inserted) inserted(count);
            done();
        });
    });
}

// Must run inside a step that is under way, since it does not queue itself. It calls `inserted`
// once on each path, with 0 when nothing went in, and leaves ending the step to the caller.
void PageOperations::insertPagesNow(std::int64_t sourceId, int at, const Inserted& inserted) {
    if (at < 0 || at > m_context.PageCount()) {
        LOG(ERROR) << "Cannot insert pages at " << at << " of " << m_context.PageCount();
        return inserted(0);
    }
    m_search.Reset();
    const int count = m_context.provider->GetPageCount(sourceId);
    // An empty or closed source inserts nothing, and an empty row range is no range at all.
    if (count <= 0) {
        LOG(WARNING) << "No pages to insert from document " << sourceId;
        return inserted(0);
    }
    // Taken from the engine document before the import, so that the difference afterwards tells
    // how many pages really arrived.
    const int before = m_context.provider->GetPageCount(m_context.documentId);
    m_context.pages->BeginRenumbering();
    // Serves success and failure alike, as the page counts decide and not the outcome reported.
    // With 10 pages before and 13 after an import of 3, three rows are inserted; with 10 after,
    // none.
    const auto imported = [this, at, count, before, inserted] {
        // An import the engine refused inserts nothing; the rows follow the engine document.
        const int added =
            std::clamp(m_context.provider->GetPageCount(m_context.documentId) - before, 0, count);
        if (added > 0) insertRows(at, added);
        m_context.pages->EndRenumbering();
        if (added > 0) m_context.SetHasChanges(true);
        // Comes last because the callback may go straight on to the next file, which begins a
        // renumbering of its own.
        inserted(added);
    };
    ThenOnGui(m_context.provider->ImportAllPages(sourceId, m_context.documentId, at),
              m_context.relay, imported, imported);
}

void PageOperations::AppendFiles(QVariantMap infoOpening) {
    AppendFilesAfter(std::move(infoOpening), m_context.PageCount());
}

void PageOperations::AppendFilesAfter(QVariantMap infoOpening, int index) {
    // take() also removes the addresses from the map, so the information passed on for each file
    // no longer holds the whole list.
    const QList<QUrl> urls = Util::GetPrepareFilePathUrls(infoOpening.take("urls"));
    m_context.operations.Add([this, urls, index, infoOpening](const SerialSteps::Done& done) {
        addFilesNow(urls, index, m_askPassword, infoOpening,
                    [this, done](const std::vector<AddFailure>& failures) {
                        for (const AddFailure& failure : failures) {
                            if (failure.passwordDeclined) continue;  // the user's own choice
                            emit appendError(failure.file.isLocalFile() ? failure.file.toLocalFile()
                                                                        : failure.file.toString());
                        }
                        done();
                    });
    });
}

// The files' pages go in one file after the other, each after the pages of the one before.
struct PageOperations::FilesToAdd {
    QList<QUrl> files;
    // `next` is the file to open next, `index` stays where the first page goes, and `position`
    // moves on by the pages inserted. Files of 3 and 2 pages added at 4 take `position` from 4 to
    // 7 to 9.
    int next = 0;
    int index = 0;
    int position = 0;
    AskPassword ask;
    QVariantMap infoOpening;
    std::vector<AddFailure> failures;
    std::function<void(const std::vector<AddFailure>&)> done;
};

void PageOperations::addFilesNow(const QList<QUrl>& files, int index, const AskPassword& ask,
                                 QVariantMap infoOpening,
                                 std::function<void(const std::vector<AddFailure>&)> done) {
    LOG(INFO) << "Append files";
    if (index < 0 || index > m_context.PageCount()) {
        LOG(ERROR) << "Cannot append files at " << index << " of " << m_context.PageCount();
        return done({});
    }
    m_search.Reset();
    // Shared by the callbacks of the whole run, which keep it alive after this method has
    // returned.
    auto adding = std::make_shared<FilesToAdd>(
        FilesToAdd{files, 0, index, index, ask, std::move(infoOpening), {}, std::move(done)});
    addNextFile(adding);
}

// Works as a loop spread over answers: each file's callback calls it again, until `next` reaches
// the end of the list and `done` is called.
void PageOperations::addNextFile(const std::shared_ptr<FilesToAdd>& adding) {
    if (adding->next >= adding->files.size()) {
        // Sent once for the whole run, and only when pages went in: from 4 to 9 it reports five
        // pages at 4.
        if (adding->position > adding->index)
            emit pagesInserted(adding->index, adding->position - adding->index);
        return adding->done(adding->failures);
    }
    // `next` advances before the file is opened, so a file that fails is not tried again.
    const QUrl url = adding->files[adding->next++];
    // Only records the failure; whoever calls it must still go on with addNextFile, or the step
    // would never finish.
    const auto failed = [adding, url](AddFailure failure) {
        LOG(WARNING) << "Cannot add " << url.toString().toStdString() << ": "
                     << failure.problem.toStdString();
        adding->failures.push_back(std::move(failure));
    };
    OpenFileToAddThen(m_context.provider, url, adding->ask, m_context.relay,
                      [this, adding, url, failed](const FileToAdd& opened) {
                          // A negative id means that the file was not opened, so there is nothing
                          // to insert or close.
                          if (opened.documentId < 0) {
                              failed(AddFailure{url, opened.problem, opened.passwordDeclined});
                              return addNextFile(adding);
                          }
                          insertOpenedFile(adding, url, opened, failed);
                      });
}

void PageOperations::insertOpenedFile(const std::shared_ptr<FilesToAdd>& adding, const QUrl& url,
                                      const FileToAdd& opened,
                                      const std::function<void(AddFailure)>& failed) {
    VLOG(30) << "Import after: " << adding->position;
    const int count = m_context.provider->GetPageCount(opened.documentId);
    insertPagesNow(
        opened.documentId, adding->position,
        [this, adding, url, opened, count, failed](int inserted) {
            QVariantMap& info = adding->infoOpening;
            info["url"] = url;
            info["documentId"] = QVariant::fromValue<qint64>(opened.documentId);
            // Only the fact that a password was used goes into the information, not the password
            // itself.
            info["passwordGiven"] = !opened.password.empty();
            if (m_fileOpenedTracker && inserted > 0) m_fileOpenedTracker->TrackFileOpened(info);
            // The import reads from this document, so it is closed only once the insertion has
            // answered, whether or not pages went in.
            m_context.provider->CloseDoument(opened.documentId);
            // Advances by what really went in, so the next file follows directly even after a
            // partial copy.
            adding->position += inserted;
            if (inserted < count)
                failed(AddFailure{url, tr("Not all pages of the file could be copied."), false});
            addNextFile(adding);
        });
}

int PageOperations::GetPagesCount() const {
    return m_context.PagesCount();
}

Size PageOperations::GetPageSize(unsigned page) {
    // Tested before the cast to int below, so a page number too large for int never reaches
    // KnownPageInfo.
    if (page >= static_cast<unsigned>(m_context.PageCount())) {
        LOG(ERROR) << "GetPageSize: no page " << page;
        return {};
    }
    return m_context.KnownPageInfo(static_cast<int>(page)).size;
}

}  // namespace Kestrix::PDF

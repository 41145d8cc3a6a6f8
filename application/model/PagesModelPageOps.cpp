#include <documenthub/PageMoveRule.h>
#include <glog/logging.h>
#include <statistics/IFileOpenedTrackable.h>

#include <QFileInfo>
#include <algorithm>

#include "FileUtils.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

namespace {

// A4 in points.
constexpr int kBlankPageWidth = 595;
constexpr int kBlankPageHeight = 842;

std::vector<int> sortedDistinct(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

std::vector<int> PagesModel::listedPages(const QVariantList& pages, const char* operation) const {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(pages.size()));
    for (const QVariant& entry : pages) {
        bool ok = false;
        const int row = entry.toInt(&ok);
        if (ok && isPageIndexValid(row))
            rows.push_back(row);
        else
            LOG(ERROR) << operation << ": no page " << entry.toString().toStdString();
    }
    return rows;
}

// Handles not made yet take their position as index when they are made.
void PagesModel::renumberHandles(int from, int to) {
    for (int i = std::max(from, 0); i <= to; ++i) {
        const auto position = static_cast<std::size_t>(i);
        if (Page* page = m_pageData->GetPages().Find(position)) page->SetPageIndex(i);
        if (UI::Preview* preview = m_pageData->GetPreviews().Find(position))
            preview->SetPageIndex(i);
    }
}

void PagesModel::rotatePages(const QVariantList& pages, IPDFProvider::PageRotation rotation) {
    resetSearchResults();
    {
        // Answers computed before the turn carry the old size and orientation.
        PageTechData::RenumberingScope scope(*m_pageData);
        for (const int row : listedPages(pages, "rotate pages")) {
            const auto page = static_cast<std::uint32_t>(row);
            const auto position = static_cast<std::size_t>(row);
            m_provider->RotatePage(m_documentId, page, rotation).get();
            m_pageData->GetPagesInfo()[position] =
                m_provider->GetPageInfo(m_documentId, page).get();
            // Before UpdatePage, so that the view rebuilds the page's transformer. A page without
            // a handle gets its transformer when the handle is made.
            if (Page* handle = m_pageData->GetPages().Find(position)) handle->MarkImageAsInvalid();
            if (UI::Preview* preview = m_pageData->GetPreviews().Find(position))
                preview->MarkImageAsInvalid();
            UpdatePage(row);
        }
    }
    SetHasChanges(true);
    emit pagesRotated(pages);
}

void PagesModel::RotatePagesRequested(const QVariantList& pages, bool clockwise) {
    LOG(INFO) << "rotate pages requested";
    rotatePages(pages,
                clockwise ? IPDFProvider::RotateClockwise : IPDFProvider::RotateCounterClockwise);
}

void PagesModel::ReversePagesRequested(const QVariantList& pages) {
    LOG(INFO) << __PRETTY_FUNCTION__ << ": reverse pages requested";
    rotatePages(pages, IPDFProvider::RotateHalfTurn);
}

void PagesModel::DeletePagesRequested(const QVariantList& pages) {
    LOG(INFO) << __PRETTY_FUNCTION__ << ": delete pages requested";
    resetSearchResults();
    std::vector<int> rows = sortedDistinct(listedPages(pages, "delete pages"));
    if (rows.empty()) return;
    std::reverse(rows.begin(), rows.end());
    {
        PageTechData::RenumberingScope scope(*m_pageData);
        // Largest first: each deletion leaves the smaller indexes in place.
        m_provider->DeletePages(m_documentId, IPDFProvider::PageList(rows.begin(), rows.end()))
            .get();
        auto& handles = m_pageData->GetPages();
        auto& previews = m_pageData->GetPreviews();
        auto& infos = m_pageData->GetPagesInfo();
        for (const int row : rows) {
            beginRemoveRows(QModelIndex(), row, row);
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
            endRemoveRows();
        }
        renumberHandles(rows.back() - 1, pageCount() - 1);
    }
    SetHasChanges(true);
}

void PagesModel::MovePages(const QVariantList& pages, int to) {
    if (to < 0 || to > pageCount()) return;
    resetSearchResults();
    const std::vector<int> rows = sortedDistinct(listedPages(pages, "move pages"));
    if (rows.empty()) return;
    const IPDFProvider::PageList indexes(rows.begin(), rows.end());
    const int count = static_cast<int>(rows.size());
    const int first = rows.front();
    const int last = rows.back();
    const int start = std::min(first, to);
    const int end = std::min(std::max(to + count, last), pageCount() - 1);
    {
        PageTechData::RenumberingScope scope(*m_pageData);
        m_provider->MovePages(m_documentId, indexes, static_cast<std::uint32_t>(to)).get();
        // The handles stay at their positions; the content behind them changed.
        for (int i = start; i <= end; ++i)
            m_pageData->GetPagesInfo()[static_cast<std::size_t>(i)] = {};
        renumberHandles(start, end);
    }
    emit dataChanged(index(start), index(end), {});
    UpdatePage(static_cast<int>(MoveInsertionIndex(indexes, static_cast<std::uint32_t>(to))));
    SetHasChanges(true);
}

void PagesModel::AddBlankPage(int at) {
    if (at < 0 || at > pageCount()) return;
    resetSearchResults();
    {
        PageTechData::RenumberingScope scope(*m_pageData);
        m_provider
            ->AddBlankPage(m_documentId, static_cast<std::uint32_t>(at), kBlankPageWidth,
                           kBlankPageHeight)
            .get();
        beginInsertRows(QModelIndex(), at, at);
        m_pageData->AddPage(at);
        renumberHandles(at + 1, pageCount() - 1);
        endInsertRows();
    }
    SetHasChanges(true);
}

int PagesModel::CopyPagesFrom(const std::int64_t& sourceId, int at) {
    if (at < 0 || at > pageCount()) {
        LOG(ERROR) << "Cannot insert pages at " << at << " of " << pageCount();
        return 0;
    }
    resetSearchResults();
    const int count = m_provider->GetPageCount(sourceId);
    // An empty or closed source inserts nothing, and an empty row range is no range at all.
    if (count <= 0) {
        LOG(WARNING) << "No pages to insert from document " << sourceId;
        return 0;
    }
    int inserted = 0;
    {
        PageTechData::RenumberingScope scope(*m_pageData);
        const int before = m_provider->GetPageCount(m_documentId);
        m_provider->ImportAllPages(sourceId, m_documentId, at).get();
        // An import the engine refused inserts nothing; the rows follow the engine document.
        inserted = std::clamp(m_provider->GetPageCount(m_documentId) - before, 0, count);
        if (inserted > 0) {
            beginInsertRows(QModelIndex(), at, at + inserted - 1);
            for (int k = 0; k < inserted; ++k) m_pageData->AddPage(at + k);
            renumberHandles(at + inserted, pageCount() - 1);
            endInsertRows();
        }
    }
    if (inserted > 0) SetHasChanges(true);
    return inserted;
}

void PagesModel::appendFiles(QVariantMap infoOpening) {
    appendFilesAfter(std::move(infoOpening), pageCount());
}

void PagesModel::appendFilesAfter(QVariantMap infoOpening, int index) {
    const QList<QUrl> urls = Util::GetPrepareFilePathUrls(infoOpening.take("urls"));
    for (const AddFailure& failure : AddFiles(urls, index, m_askPassword, infoOpening)) {
        if (failure.passwordDeclined) continue;  // the user's own choice
        emit appendError(failure.file.isLocalFile() ? failure.file.toLocalFile()
                                                    : failure.file.toString());
    }
}

std::vector<AddFailure> PagesModel::AddFiles(const QList<QUrl>& files, int index,
                                             const AskPassword& ask, QVariantMap infoOpening) {
    LOG(INFO) << "Append files";
    if (index < 0 || index > pageCount()) {
        LOG(ERROR) << "Cannot append files at " << index << " of " << pageCount();
        return {};
    }
    resetSearchResults();
    std::vector<AddFailure> failures;
    int position = index;
    for (const QUrl& url : files) {
        if (std::optional<AddFailure> failure = addFile(infoOpening, url, position, ask)) {
            LOG(WARNING) << "Cannot add " << url.toString().toStdString() << ": "
                         << failure->problem.toStdString();
            failures.push_back(std::move(*failure));
        }
    }
    if (position > index) emit pagesInserted(index, position - index);
    return failures;
}

std::optional<AddFailure> PagesModel::addFile(QVariantMap& infoOpening, const QUrl& url,
                                              int& position, const AskPassword& ask) {
    const FileToAdd opened = OpenFileToAdd(*m_provider, url, ask);
    if (opened.documentId < 0) return AddFailure{url, opened.problem, opened.passwordDeclined};
    VLOG(30) << "Import after: " << position;
    const int count = m_provider->GetPageCount(opened.documentId);
    const int inserted = CopyPagesFrom(opened.documentId, position);
    infoOpening["url"] = url;
    infoOpening["documentId"] = QVariant::fromValue<qint64>(opened.documentId);
    infoOpening["passwordGiven"] = !opened.password.empty();
    if (m_fileOpenedTracker && inserted > 0) m_fileOpenedTracker->TrackFileOpened(infoOpening);
    m_provider->CloseDoument(opened.documentId);
    position += inserted;
    if (inserted < count)
        return AddFailure{url, tr("Not all pages of the file could be copied."), false};
    return std::nullopt;
}

int PagesModel::GetPagesCount() const {
    const int count = pageCount();
    return count > 0 ? count : m_provider->GetPageCount(m_documentId);
}

const IPDFProvider::PageInfo& PagesModel::knownPageInfo(int row) {
    PageTechData::PageInfo& info = m_pageData->GetPagesInfo()[static_cast<std::size_t>(row)];
    if (!(info.size.width > 0 && info.size.height > 0)) info = fetchPageInfo(row);
    return info;
}

Size PagesModel::GetPageSize(unsigned page) {
    if (page >= static_cast<unsigned>(pageCount())) {
        LOG(ERROR) << "GetPageSize: no page " << page;
        return {};
    }
    return knownPageInfo(static_cast<int>(page)).size;
}

QImage PagesModel::GetPageCustomImage(int page, const QSize& size) {
    if (!isPageIndexValid(page)) return {};
    return m_provider
        ->GeneratePageImage(m_documentId, static_cast<std::uint32_t>(page), size.width(),
                            size.height())
        .get();
}

}  // namespace Kestrix::PDF

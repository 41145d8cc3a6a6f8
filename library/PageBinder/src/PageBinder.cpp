/*
 * Joins documents by choosing a target, appending the pages of the others to it in list order, and
 * saving it once at the end. The target is either a blank document made for the call or the first
 * listed one that opens. Engine requests return futures that are waited on at each step the next
 * one depends on. Documents that cannot be opened or fully copied are collected and reported, and
 * do not end the merge.
 */
#include "pagebinder/PageBinder.h"

#include <glog/logging.h>

#include <future>
#include <stdexcept>

#include "docengine/PageImporter.h"
#include "documenthub/WriteResult.h"

namespace Kestrix {
namespace PDF {
namespace Service {
namespace {

template <class T>
std::shared_ptr<T> NotNull(std::shared_ptr<T> pointer) {
    if (!pointer) throw std::logic_error("NotNull can not initialized by null");
    return pointer;
}

using Documents = std::list<std::pair<ioPath, std::string>>;
using Stop = std::shared_ptr<const std::atomic<bool>>;

bool Stopped(const Stop& stop) {
    return stop && *stop;
}

}  // namespace

// The steps share only the three services. Open documents are passed around as engine ids, and a
// negative id means there is no document.
class PageBinder::Impl {
public:
    Impl(std::shared_ptr<IFileSystem> fs, std::shared_ptr<IPDFProvider> bridge,
         std::shared_ptr<IFileNameGenerator> generator)
        : fileSystem(NotNull(std::move(fs))),
          provider(NotNull(std::move(bridge))),
          fileNameGenerator(NotNull(std::move(generator))) {}

    std::int64_t Open(const std::pair<ioPath, std::string>& document) {
        return provider->OpenDocument(document.first, document.second).get().documentId;
    }

    // A blank document saved in the temporary folder; -1 when it cannot be made.
    std::int64_t CreateNewDoc() {
        // The blank document is saved before any page is added because that gives it a path:
        // MegrgeDocs later saves it with a call that takes none and reads the result's path back
        // from the provider.
        const ioPath folder = fileSystem->TempDirectory();
        if (folder.empty()) return -1;
        const ioPath path = folder / (fileNameGenerator->Generate() + ".pdf");
        const std::int64_t id = provider->CreateDocument().get().documentId;
        if (id < 0) return -1;
        VLOG(30) << __PRETTY_FUNCTION__ << ": Trying to create file: " << path.string()
                 << " for merging.";
        if (!Written(provider->SaveDocumentAs(id, path), "Creating the merge target")) {
            VLOG(30) << __PRETTY_FUNCTION__ << ": Coundn't create file: " << path.string()
                     << " for merging.";
            provider->CloseDoument(id);
            return -1;
        }
        return id;
    }

    // Appends the pages of each document to the target; returns those whose pages are not all
    // there, including documents the engine failed to copy completely.
    std::list<ioPath> MergeDocuments(std::int64_t target, Documents::const_iterator begin,
                                     Documents::const_iterator end, const Stop& stop) {
        std::list<ioPath> notMerged;
        // The flag is read only between documents, so an import already under way runs to its end
        // before the merge stops.
        for (auto it = begin; it != end && !Stopped(stop); ++it) {
            const std::int64_t id = Open(*it);
            if (id < 0) {
                VLOG(30) << __PRETTY_FUNCTION__ << ": Cannot open file: " << it->first.string()
                         << " fro merging";
                notMerged.push_back(it->first);
                continue;
            }
            VLOG(30) << __PRETTY_FUNCTION__ << ": Merging: " << it->first.string()
                     << " to: " << provider->GetDocumentPath(target).string();
            // Success is judged by counting pages. With 3 pages in the target and 5 in the source,
            // the import goes in at index 3, which is the end, and the target must then have 8.
            // Any other total reports the source as not merged, though pages that did arrive stay
            // in the target.
            const int sourcePages = provider->GetPageCount(id);
            const int before = provider->GetPageCount(target);
            provider->ImportAllPages(id, target, before).get();
            provider->CloseDoument(id).get();
            if (sourcePages < 0 || provider->GetPageCount(target) != before + sourcePages) {
                LOG(WARNING) << __PRETTY_FUNCTION__ << ": Pages of " << it->first.string()
                             << " were not all merged";
                notMerged.push_back(it->first);
            }
        }
        return notMerged;
    }

    // Puts the target's bookmarks under its file's name, the form the documents merged into it
    // give theirs. Bookmarks that cannot be gathered stay as they are.
    void NestTargetOutline(std::int64_t target) {
        const std::string title = provider->GetDocumentPath(target).stem();
        IPDFProvider::DocumentTask nest([title](std::shared_ptr<Pdfium::IDocument>& document) {
            if (document) Pdfium::NestOutline(*document, title);
        });
        // The future has to be taken before the task is moved away. Waiting on it keeps the first
        // import from starting until the bookmarks are nested, and an exception from the task
        // surfaces in get(), where it is logged and the merge goes on.
        std::future<void> done = nest.get_future();
        provider->ExecuteWithDocument(target, std::move(nest));
        try {
            done.get();
        } catch (const std::exception& error) {
            LOG(WARNING) << __PRETTY_FUNCTION__ << ": " << error.what();
        }
    }

    std::shared_ptr<IFileSystem> fileSystem;
    std::shared_ptr<IPDFProvider> provider;
    std::shared_ptr<IFileNameGenerator> fileNameGenerator;
};

PageBinder::PageBinder(std::shared_ptr<IFileSystem> fileSystem,
                       std::shared_ptr<IPDFProvider> provider,
                       std::shared_ptr<IFileNameGenerator> fileNameGenerator)
    : m_impl(std::make_unique<Impl>(std::move(fileSystem), std::move(provider),
                                    std::move(fileNameGenerator))) {}

PageBinder::~PageBinder() = default;

IMergeWorker::Result PageBinder::MegrgeDocs(Task const& task) {
    const Documents& documents = task.documents;
    // Returns before a target is made, so an empty list leaves no blank file behind.
    if (documents.empty()) return {};

    std::int64_t target = -1;
    auto rest = documents.begin();
    std::list<ioPath> notOpenedBefore;
    if (task.target.empty()) {
        VLOG(30) << __PRETTY_FUNCTION__ << ": Creating new file for merging";
        target = m_impl->CreateNewDoc();
        if (target < 0) return {};
    } else {
        // The increment also runs after the successful open, which leaves rest just past the
        // target so that it is not merged into itself. For A, B, C where A does not open, B
        // becomes the target, A is noted, and rest points at C.
        for (; rest != documents.end() && target < 0; ++rest) {
            target = m_impl->Open(*rest);
            if (target < 0) notOpenedBefore.push_back(rest->first);
        }
        if (target < 0) return {ioPath(), notOpenedBefore};
        VLOG(30) << __PRETTY_FUNCTION__
                 << ": Merging in existing: " << m_impl->provider->GetDocumentPath(target).string();
        // A target with nothing left to merge into it keeps its bookmarks as they are.
        if (rest != documents.end()) m_impl->NestTargetOutline(target);
    }

    Result result;
    result.notMerged = m_impl->MergeDocuments(target, rest, documents.end(), task.stop);
    // This also catches a stop raised during the last import, so a fully merged but unsaved target
    // is dropped too.
    if (Stopped(task.stop)) {
        VLOG(30) << __PRETTY_FUNCTION__ << ": Merging stopped";
        // The path is read while the document is still open, since the id is given up by the
        // close. Only a file made by this call is removed; an existing target stays on disk
        // without the merged pages.
        const ioPath made = m_impl->provider->GetDocumentPath(target);
        m_impl->provider->CloseDoument(target).get();
        if (task.target.empty()) made.remove();
        return {};
    }
    // Documents skipped while looking for a target go after the later failures, so the list need
    // not follow the task's order.
    result.notMerged.splice(result.notMerged.end(), notOpenedBefore);
    VLOG(30) << __PRETTY_FUNCTION__ << ": Total non merged docs: " << result.notMerged.size();

    if (Written(m_impl->provider->SaveDocument(target), "Saving the merged document"))
        result.output = m_impl->provider->GetDocumentPath(target);
    m_impl->provider->CloseDoument(target).get();
    return result;
}

}  // namespace Service
}  // namespace PDF
}  // namespace Kestrix

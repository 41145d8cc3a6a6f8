/*
 * Puts an export step in front of a wrapped converter. ConvertFile registers a copy path and
 * starts a job that opens the source and saves the copy; OnExported then passes the task on with
 * the copy as its source, and Relay translates the wrapped converter's signals back to the
 * caller's path. The map of copies ties these steps together: an entry means the task is still
 * alive, and its absence tells a late export that it was cancelled. Only the converter's thread
 * touches that map.
 */
#include "converterchain/UnencryptDocWrapper.h"

#include <glog/logging.h>

#include <QFile>
#include <QFileInfo>

#include "diskaccess/PathText.h"
#include "documenthub/SignatureConsent.h"
#include "jobthreads/JobThreads.h"

namespace Kestrix {
namespace PDF {
namespace Converter {
namespace {

// Gives an empty string both when the option is absent and when it holds another type than
// std::string, because the pointer form of any_cast returns null instead of throwing.
std::string PasswordOf(const AbstractConverter::Task& task) {
    const auto found = task.options.find(AbstractConverter::kPasswordOption);
    if (found == task.options.end()) return {};
    const auto* password = std::any_cast<std::string>(&found->second);
    return password ? *password : std::string();
}

}  // namespace

// Has no constructor, so it is built as an aggregate: the order of the data members is the order
// of the initialisers in UnencryptDocWrapper's constructor, and both must change together.
class UnencryptDocWrapper::Impl {
public:
    // Each copy sits alone in a generated folder, under the source's own name, so that what
    // the wrapped converter names after its input (page images) carries the user's name.
    QString CopyPathFor(const QString& source) {
        const ioPath temp = fs->TempDirectory();
        if (temp.empty()) return {};
        const ioPath folder = temp / gen->Generate();
        if (!fs->CreateDirectory(folder)) return {};
        // completeBaseName drops only the last suffix: "report.v2.pdf" gives "report.v2" and so a
        // copy named "report.v2.pdf".
        return QString::fromStdString(folder.string()) + "/" +
               QFileInfo(source).completeBaseName() + ".pdf";
    }

    // Returns false when the source cannot be opened with the password or the copy not saved.
    bool Export(const QString& source, const std::string& password, const QString& copy) {
        // Blocks until the engine answers, which is why Export belongs on a job thread.
        const std::int64_t id =
            provider->OpenDocument(PathFromText(source), password).get().documentId;
        VLOG(30) << __PRETTY_FUNCTION__ << ": Unencrypying: " << source.toStdString()
                 << " to: " << copy.toStdString() << (password.empty() ? " without" : " with")
                 << " using password";
        if (id < 0) {
            VLOG(30) << __PRETTY_FUNCTION__ << ": Cannot open: " << source.toStdString();
            return false;
        }
        const bool saved = SaveReadableCopy(*provider, id, PathFromText(copy));
        // Closed before the result is looked at, so a failed save does not leave the document
        // open.
        provider->CloseDoument(id);
        if (!saved) {
            VLOG(30) << __PRETTY_FUNCTION__ << ": Cannot save: " << source.toStdString()
                     << " to: " << copy.toStdString();
            return false;
        }
        // The copy has lost its password protection, so access is narrowed to the owner.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        VLOG(30) << __PRETTY_FUNCTION__ << ": File: " << source.toStdString()
                 << " unencrypted and saved to: " << copy.toStdString();
        return true;
    }

    // Removes the whole generated folder, which holds nothing but this copy.
    void Discard(const QString& copy) {
        VLOG(30) << __PRETTY_FUNCTION__ << ": Removing: " << copy.toStdString();
        fs->RemoveDirectory(PathFromText(QFileInfo(copy).path()));
        // Must stay last: DiscardAll passes the map's own key by reference, and it dies with the
        // entry.
        copies.erase(copy);
    }

    void DiscardAll() {
        while (!copies.empty()) Discard(copies.begin()->first);
    }

    std::shared_ptr<IFileNameGenerator> gen;
    std::shared_ptr<AbstractConverter> wrapped;
    std::shared_ptr<IPDFProvider> provider;
    std::shared_ptr<IFileSystem> fs;
    std::map<QString, QString> copies;  // copy path -> caller's source
    Jobs::JobThreads jobs;              // exports, which wait on the engine
};

UnencryptDocWrapper::UnencryptDocWrapper(std::shared_ptr<IFileNameGenerator> const& generator,
                                         std::shared_ptr<AbstractConverter> const& wrapped,
                                         std::shared_ptr<IPDFProvider> const& provider,
                                         std::shared_ptr<IFileSystem> const& fileSystem)
    : m_impl(new Impl{generator, wrapped, provider, fileSystem, {}, Jobs::JobThreads(this)}) {
    // Start and progress signals leave the copy in place, as does ConvertationFinished; only
    // Finished and Failed end its use.
    Relay(&AbstractConverter::ConvertationStarted, false);
    Relay(&AbstractConverter::ConvertationProgress, false);
    Relay(&AbstractConverter::ConvertationFinished, false);
    Relay(&AbstractConverter::UploadProgress, false);
    Relay(&AbstractConverter::DownloadProgress, false);
    Relay(qOverload<QString const&, QString>(&AbstractConverter::Finished), true);
    Relay(qOverload<QString const&, QStringList>(&AbstractConverter::Finished), true);
    Relay(&AbstractConverter::Failed, true);
}

// Decrypted copies must not outlive the conversion they were made for.
UnencryptDocWrapper::~UnencryptDocWrapper() {
    // Waiting comes first, as an export still running could write its copy after the folders were
    // removed. The job does not read its stop flag, so this lasts until the export returns.
    m_impl->jobs.StopAndWait();
    m_impl->DiscardAll();
}

// Sources not found in the map belong to tasks forwarded without an export and pass through
// unchanged.
template <class... Args>
void UnencryptDocWrapper::Relay(void (AbstractConverter::*signal)(QString const&, Args...),
                                bool completes) {
    connect(m_impl->wrapped.get(), signal, this,
            [this, signal, completes](QString const& source, Args... args) {
                const auto found = m_impl->copies.find(source);
                const bool isCopy = found != m_impl->copies.end();
                // Held by value, because a receiver that cancels during the emit erases the entry
                // it came from.
                const QString caller = isCopy ? found->second : source;
                emit(this->*signal)(caller, args...);
                // Receivers may have cancelled meanwhile and so discarded the copy already.
                if (completes && isCopy && m_impl->copies.count(source)) m_impl->Discard(source);
            });
}

bool UnencryptDocWrapper::ConvertFile(Task const& task) {
    // The presence of the option decides, whatever value it holds.
    if (!task.options.count(kNeedExportOption)) return m_impl->wrapped->ConvertFile(task);

    const QString copy = m_impl->CopyPathFor(task.source);
    if (copy.isEmpty()) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Cannot make a folder for the decrypted copy of "
                   << task.source.toStdString();
        return false;
    }
    // Registered before the job starts, so that a cancel during the export has an entry to remove.
    m_impl->copies[copy] = task.source;
    // The export waits on the engine: it runs on a job thread and the task goes on from there.
    Impl* impl = m_impl.get();
    // The raw impl pointer stays valid because the destructor waits for the jobs; task and path
    // are captured by value, as they outlive this call.
    impl->jobs.Start([this, impl, task, copy](const Jobs::StopFlag&) {
        const bool exported = impl->Export(task.source, PasswordOf(task), copy);
        impl->jobs.Post([this, task, copy, exported] { OnExported(task, copy, exported); });
    });
    // Means only that the export was started; later trouble is reported through Failed.
    return true;
}

void UnencryptDocWrapper::OnExported(Task const& task, QString const& copy, bool exported) {
    if (!m_impl->copies.count(copy)) {
        // Cancelled while exporting: the copy written since then goes too.
        m_impl->fs->RemoveDirectory(PathFromText(QFileInfo(copy).path()));
        return;
    }
    Task forwarded = task;
    // From here the wrapped converter's signals name the copy, which is the key Relay looks up.
    forwarded.source = copy;
    if (exported && m_impl->wrapped->ConvertFile(forwarded)) return;
    // Reached after a failed export or a refused task. The wrapped converter may have signalled
    // completion within its ConvertFile, in which case Relay has already discarded the copy.
    if (m_impl->copies.count(copy)) m_impl->Discard(copy);
    emit Failed(task.source, ReadError);
}

bool UnencryptDocWrapper::CancelConvertation() {
    // Comes before the discarding, so signals sent while cancelling still find the caller's
    // source. Exports under way run on and are cleaned up in OnExported.
    const bool answer = m_impl->wrapped->CancelConvertation();
    m_impl->DiscardAll();
    return answer;
}

std::map<QString, QStringList> UnencryptDocWrapper::GetSupportedFormats() const {
    return m_impl->wrapped->GetSupportedFormats();
}

bool UnencryptDocWrapper::DoesServiceAvailable() {
    return m_impl->wrapped->DoesServiceAvailable();
}

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix

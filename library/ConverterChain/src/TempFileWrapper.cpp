#include "converterchain/TempFileWrapper.h"

#include <glog/logging.h>

#include <QFile>
#include <optional>
#include <vector>

#include "Suffix.h"
#include "diskaccess/PathText.h"
#include "nameindexing/NumberedPath.h"

namespace Kestrix {
namespace PDF {
namespace Converter {
class TempFileWrapper::Impl {
public:
    struct TaskInfo {
        QString source;
        QString destination;
        QString tmpFile;  // where the wrapped converter writes; deleted when abandoned
    };

    Impl(std::shared_ptr<IFileNameGenerator> generator, std::shared_ptr<AbstractConverter> wrapped,
         std::shared_ptr<IFileSystem> fileSystem)
        : fs(std::move(fileSystem)), gen(std::move(generator)), wrapped(std::move(wrapped)) {
        // Without a temporary folder there is no folder to name; tasks are then refused.
        const ioPath temp = fs->TempDirectory();
        if (!temp.empty()) tmpFolder = TextOfPath(temp / ("PDFConverter" + gen->Generate()));
        const bool exists = !tmpFolder.isEmpty() && (fs->Exists(PathFromText(tmpFolder)) ||
                                                     fs->CreateDirectory(PathFromText(tmpFolder)));
        VLOG(30) << __PRETTY_FUNCTION__ << ": temp folder: " << tmpFolder.toStdString()
                 << " exists: " << exists;
    }

    ~Impl() {
        const bool removed = fs->RemoveDirectory(PathFromText(tmpFolder));
        VLOG(30) << __PRETTY_FUNCTION__ << ": temp folder: " << tmpFolder.toStdString()
                 << " removed: " << removed;
    }

    QString TmpFileFor(const QString& destination) const {
        const QString suffix = SuffixOf(destination);
        const QString name = QString::fromStdString(gen->Generate());
        return tmpFolder + "/" + (suffix.isEmpty() ? name : name + "." + suffix);
    }

    // The wrapped converter may deliver another type than asked for; keep the real one.
    static QString WithRealSuffix(const QString& tmpFile, QString destination) {
        const QString tmpSuffix = SuffixOf(tmpFile);
        if (tmpSuffix != SuffixOf(destination)) destination += "." + tmpSuffix;
        return destination;
    }

    bool MoveTo(const QString& tmpFile, const QString& destination) {
        if (fs->Move(PathFromText(tmpFile), PathFromText(destination))) return true;
        VLOG(30) << __PRETTY_FUNCTION__ << ": Cannot move from: " << tmpFile.toStdString() << " to "
                 << destination.toStdString() << ". Possibly file already exists";
        return false;
    }

    // Returns the path the file now has, or an empty string when it could not be moved.
    QString MoveFileFromTmp(QString const& tmpFile, QString const& wanted) {
        QString destination = WithRealSuffix(tmpFile, wanted);
        if (fs->Exists(PathFromText(destination)))
            destination = TextOfPath(Util::GetNumberedPath(PathFromText(destination)));
        return MoveTo(tmpFile, destination) ? destination : QString();
    }

    // The same for results that all want one destination: the second and later take numbered
    // names, found with one reading of the folder rather than one per result (hundreds of page
    // images would keep the GUI thread reading it for long).
    QStringList MoveFilesFromTmp(QStringList const& tmpFiles, QString const& wanted) {
        QStringList moved;
        QString numberedFor;  // the destination whose numbered names `numbered` holds
        std::vector<ioPath> numbered;
        std::size_t next = 0;
        for (int i = 0; i < tmpFiles.size(); ++i) {
            QString destination = WithRealSuffix(tmpFiles[i], wanted);
            const bool taken = fs->Exists(PathFromText(destination));
            if (taken) {
                if (destination != numberedFor || next == numbered.size()) {
                    numbered = Util::GetNumberedPaths(
                        PathFromText(destination), static_cast<std::size_t>(tmpFiles.size() - i));
                    numberedFor = destination;
                    next = 0;
                }
                destination = TextOfPath(numbered[next]);
            }
            const bool ok = MoveTo(tmpFiles[i], destination);
            // A name not used stays free for the next result.
            if (ok && taken) ++next;
            moved << (ok ? destination : QString());
        }
        return moved;
    }

    // The destination the source's task asked for; its record is dropped.
    std::optional<QString> TakeDestination(const QString& source) {
        const auto found = tasks.find(source);
        if (found == tasks.end()) return std::nullopt;
        const QString destination = found->second.destination;
        tasks.erase(found);
        return destination;
    }

    void Forget(const QString& source) {
        const auto found = tasks.find(source);
        if (found == tasks.end()) return;
        QFile::remove(found->second.tmpFile);
        tasks.erase(found);
    }

    std::shared_ptr<IFileSystem> fs;
    std::shared_ptr<IFileNameGenerator> gen;
    std::shared_ptr<AbstractConverter> wrapped;
    std::map<QString, TaskInfo> tasks;
    QString tmpFolder;
};

TempFileWrapper::TempFileWrapper(std::shared_ptr<IFileNameGenerator> const& generator,
                                 std::shared_ptr<AbstractConverter> const& wrapped,
                                 std::shared_ptr<IFileSystem> const& fileSystem)
    : m_impl(std::make_unique<Impl>(generator, wrapped, fileSystem)) {
    AbstractConverter* inner = wrapped.get();
    connect(inner, &AbstractConverter::UploadProgress, this, &AbstractConverter::UploadProgress);
    connect(inner, &AbstractConverter::DownloadProgress, this,
            &AbstractConverter::DownloadProgress);
    connect(inner, &AbstractConverter::ConvertationStarted, this,
            &AbstractConverter::ConvertationStarted);
    connect(inner, &AbstractConverter::ConvertationProgress, this,
            &AbstractConverter::ConvertationProgress);
    connect(inner, &AbstractConverter::ConvertationFinished, this,
            &AbstractConverter::ConvertationFinished);
    connect(inner, &AbstractConverter::Failed, this, [this](QString const& source, ErrorType type) {
        // A failed task's partial result is of no use and must not linger.
        m_impl->Forget(source);
        emit Failed(source, type);
    });

    connect(inner, qOverload<QString const&, QString>(&AbstractConverter::Finished), this,
            [this](QString const& source, QString result) {
                const std::optional<QString> wanted = m_impl->TakeDestination(source);
                if (!wanted) {
                    LOG(ERROR) << __PRETTY_FUNCTION__
                               << ": Cannot find info for file: " << result.toStdString()
                               << "; Original file: " << source.toStdString();
                    return;
                }
                emit Finished(source, m_impl->MoveFileFromTmp(result, *wanted));
            });

    // Each result wants the same destination, so the second and later take numbered names.
    connect(inner, qOverload<QString const&, QStringList>(&AbstractConverter::Finished), this,
            [this](QString const& source, QStringList results) {
                const std::optional<QString> wanted = m_impl->TakeDestination(source);
                if (!wanted) {
                    LOG(ERROR) << __PRETTY_FUNCTION__
                               << ": Cannot find info for files: " << results.size()
                               << "; Original file: " << source.toStdString();
                    return;
                }
                emit Finished(source, m_impl->MoveFilesFromTmp(results, *wanted));
            });
}

TempFileWrapper::~TempFileWrapper() = default;

bool TempFileWrapper::ConvertFile(Task const& task) {
    if (m_impl->tmpFolder.isEmpty()) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": No temporary folder for "
                   << task.source.toStdString();
        return false;
    }
    const QString tmpFile = m_impl->TmpFileFor(task.destination);
    m_impl->tasks[task.source] = {task.source, task.destination, tmpFile};
    VLOG(30) << __PRETTY_FUNCTION__ << ": For: " << task.source.toStdString()
             << " using tmp file: " << tmpFile.toStdString();

    Task forwarded = task;
    forwarded.destination = tmpFile;
    const bool accepted = m_impl->wrapped->ConvertFile(forwarded);
    // A refused task leaves no record; one that failed during the call is already gone.
    const auto found = m_impl->tasks.find(task.source);
    if (!accepted && found != m_impl->tasks.end() && found->second.tmpFile == tmpFile)
        m_impl->Forget(task.source);
    return accepted;
}

bool TempFileWrapper::CancelConvertation() {
    const bool answer = m_impl->wrapped->CancelConvertation();
    while (!m_impl->tasks.empty()) m_impl->Forget(m_impl->tasks.begin()->first);
    return answer;
}

std::map<QString, QStringList> TempFileWrapper::GetSupportedFormats() const {
    return m_impl->wrapped->GetSupportedFormats();
}

bool TempFileWrapper::DoesServiceAvailable() {
    return m_impl->wrapped->DoesServiceAvailable();
}

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix

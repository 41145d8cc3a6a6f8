#include "GettingStartedWorker.h"

#include <glog/logging.h>
#include <kestrix/ResourceHelper.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include "LogStream.h"
#include "QStringPath.h"

namespace Kestrix::PDF {

namespace {
// The folder names the document's edition, so a new edition is copied beside an older one.
QString FolderText() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/Kestrix Folvex/GettingStarted3/");
}

// Follows the interface language in force at the moment of the call.
QString FileName() {
    return QCoreApplication::translate("ApplicationController", "Getting Started.pdf");
}
}  // namespace

namespace Default {

GettingStartedWorker::GettingStartedWorker(const std::shared_ptr<ResourceHelper>& resources)
    : m_resources(resources) {}

bool GettingStartedWorker::IsGettingStartedAvailable() const {
    return true;
}

ioPath GettingStartedWorker::GetFolderPath() const {
    return ioPath::innerFrom(FolderText());
}

ioPath GettingStartedWorker::GetPathToFile() const {
    return ioPath::innerFrom(FolderText() + FileName());
}

bool GettingStartedWorker::DoesFileExistsInDocuments() const {
    return QFile::exists(FolderText() + FileName());
}

void GettingStartedWorker::CopyGettingStartedToDocuments() {
    const QString name = FileName();
    const QString target = FolderText() + name;
    const QString source = m_resources ? m_resources->GetResourcePath(name) : QString();
    if (source.isEmpty()) {
        LOG(ERROR) << "Original Getting Started document doesn't exists";
        return;
    }
    QFile original(source);
    if (!original.copy(target)) {
        LOG(ERROR) << "virtual void "
                      "Kestrix::PDF::Default::GettingStartedWorker::CopyGettingStartedToDocuments()"
                   << ": Cannot copy: " << QStringView(source) << " to " << QStringView(target)
                   << " error string: " << QStringView(original.errorString());
        return;
    }
    // The copy keeps the permissions of the installed original, which may be read-only; the
    // user's own copy must take saved changes.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
}

}  // namespace Default

namespace Stub {

GettingStartedWorker::GettingStartedWorker(const std::shared_ptr<ResourceHelper>& /*resources*/) {}

}  // namespace Stub

}  // namespace Kestrix::PDF

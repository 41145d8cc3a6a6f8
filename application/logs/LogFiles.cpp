#include "LogFiles.h"

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Kestrix::PDF {

namespace {
constexpr unsigned MAX_LOG_FILE_MB = 8;
constexpr int OWNER_ONLY_FILE_MODE = 0600;
}  // namespace

QString PrivateLogFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Kestrix/Folvex/logs");
}

void RemoveOldLogFiles(const QString& folder, int keepFiles) {
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Time);
    for (int i = keepFiles; i < files.size(); ++i) QFile::remove(files.at(i).absoluteFilePath());
}

void SetUpLogFiles() {
    if (!FLAGS_log_dir.empty()) return;
    const QString folder = PrivateLogFolder();
    // Log lines hold document paths: nobody but the user may read them.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;  // glog's default place is still better than no log
    FLAGS_log_dir = QFile::encodeName(folder).toStdString();
    FLAGS_logfile_mode = OWNER_ONLY_FILE_MODE;
    FLAGS_max_log_size = MAX_LOG_FILE_MB;
    // One file per run: the file of all lines holds the warnings and errors too.
    for (const google::LogSeverity severity : {google::WARNING, google::ERROR, google::FATAL})
        google::SetLogDestination(severity, "");
}

void PruneLogFiles(int keepFiles) {
    const QString folder = PrivateLogFolder();
    if (FLAGS_log_dir != QFile::encodeName(folder).toStdString()) return;
    RemoveOldLogFiles(folder, keepFiles);
}

}  // namespace Kestrix::PDF

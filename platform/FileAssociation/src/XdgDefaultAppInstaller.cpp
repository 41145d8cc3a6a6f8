/*
 * Makes the program the default PDF application, either by running the desktop tool or by
 * rewriting the user's association file. The two ways are independent, and their results report
 * only whether the tool or the write succeeded. Whether the association holds is found by reading
 * the file back, which is how registration is completed.
 */
#include "kestrix/XdgDefaultAppInstaller.h"

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>

#include "MimeAppsList.h"
#include "diskaccess/WholeSaveFile.h"

namespace Kestrix::PDF::DefaultApp {

namespace {
// The wait blocks the calling thread for up to ten seconds.
constexpr int TOOL_TIMEOUT_MS = 10000;

// A file that is missing or cannot be opened reads as empty text, so IsDefault then answers false.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(file.readAll());
}

// A variable that is set but empty counts as unset.
QString fromEnv(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
}  // namespace

XdgDefaultAppInstaller::XdgDefaultAppInstaller(QString configHome, QString dataHome,
                                               QStringList dataDirs, QString xdgMime)
    : m_configHome(std::move(configHome)),
      m_dataHome(std::move(dataHome)),
      m_dataDirs(std::move(dataDirs)),
      m_xdgMime(std::move(xdgMime)) {}

bool XdgDefaultAppInstaller::IsSupported() const {
    for (const QString& dir : QStringList{m_dataHome} + m_dataDirs)
        if (QFile::exists(dir + "/applications/" + DESKTOP_FILE)) return true;
    return false;
}

// Reads the file anew on each call, so a change made by the tool or by another program is seen at
// once.
bool XdgDefaultAppInstaller::IsDefault() const {
    return DefaultApplicationFor(readText(AssociationFile()), PDF_TYPE) == DESKTOP_FILE;
}

bool XdgDefaultAppInstaller::RegisterWithDesktopTool() {
    QProcess tool;
    tool.setProgram(m_xdgMime);
    tool.setArguments({"default", DESKTOP_FILE, PDF_TYPE});
    tool.start();
    // This is also false when the tool could not be started; errorString tells the cases apart in
    // the log.
    if (!tool.waitForFinished(TOOL_TIMEOUT_MS)) {
        LOG(WARNING) << m_xdgMime.toStdString()
                     << " did not finish: " << tool.errorString().toStdString();
        tool.kill();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool XdgDefaultAppInstaller::RegisterInAssociationFile() {
    if (!QDir().mkpath(m_configHome)) return false;
    QSaveFile file(AssociationFile());  // replaced whole, never left half-written
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    // The old file can still be read here although the save file is open, because QSaveFile writes
    // to a temporary file until it is committed.
    const QString updated =
        WithDefaultApplication(readText(AssociationFile()), PDF_TYPE, DESKTOP_FILE);
    const QByteArray bytes = updated.toUtf8();
    if (file.write(bytes) != bytes.size() || !CommitWhole(file)) {
        LOG(WARNING) << "Cannot write " << AssociationFile().toStdString();
        return false;
    }
    return true;
}

// Unset variables fall back to the defaults of the XDG convention. The system data folders are one
// colon-separated string, so "/usr/local/share:/usr/share" becomes two folders to search.
std::unique_ptr<IDefaultAppInstaller> CreateDefaultAppInstaller() {
    const QString home = QDir::homePath();
    return std::make_unique<XdgDefaultAppInstaller>(
        fromEnv("XDG_CONFIG_HOME", home + "/.config"),
        fromEnv("XDG_DATA_HOME", home + "/.local/share"),
        fromEnv("XDG_DATA_DIRS", "/usr/local/share:/usr/share").split(':', Qt::SkipEmptyParts));
}

}  // namespace Kestrix::PDF::DefaultApp

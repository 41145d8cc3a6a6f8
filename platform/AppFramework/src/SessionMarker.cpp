#include "SessionMarker.h"

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

namespace Kestrix::App {

namespace {
const QString MARKER_SUFFIX = QStringLiteral(".running");

QString markerPath(const QString& folder, const std::string& id) {
    return folder + '/' + QString::fromStdString(id) + MARKER_SUFFIX;
}
}  // namespace

SessionMarker::SessionMarker()
    : m_id(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()),
      m_folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/Kestrix/Folvex/sessions")) {
    QDir folder(m_folder);
    for (const QString& name : folder.entryList({'*' + MARKER_SUFFIX}, QDir::Files, QDir::Name)) {
        m_crashed.push_back(name.chopped(MARKER_SUFFIX.size()).toStdString());
        folder.remove(name);
    }
    QFile marker(markerPath(m_folder, m_id));
    if (!folder.mkpath(".") || !marker.open(QIODevice::WriteOnly))
        LOG(WARNING) << "Cannot mark the session as running in " << m_folder.toStdString();
}

SessionMarker::~SessionMarker() {
    QFile::remove(markerPath(m_folder, m_id));
}

}  // namespace Kestrix::App

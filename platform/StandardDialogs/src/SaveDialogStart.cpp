/*
 * Splits a start path into folder and proposed name, and takes a default extension from a filter
 * text.
 */
#include "kestrix/SaveDialogStart.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Kestrix::Gui {

SaveDialogStart SaveDialogStartFor(const QString& startPath) {
    if (startPath.isEmpty()) return {};
    const QFileInfo start(startPath);
    if (start.isDir()) return {start.absoluteFilePath(), QString()};
    // With only "/data" existing, "/data/new/a.pdf" climbs from "/data/new" to "/data" and
    // proposes "a.pdf".
    QString folder = start.absolutePath();
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot()) folder = QFileInfo(folder).path();
    return {QFileInfo(folder).isDir() ? folder : QString(), start.fileName()};
}

QString DefaultSuffixOfFilter(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    return pattern.match(filter).captured(1);
}

}  // namespace Kestrix::Gui

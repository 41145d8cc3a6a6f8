/*
 * Reads and edits the text of a mimeapps.list line by line, without touching the disk. Both
 * functions look for the type's entry inside the default applications section, so the same key in
 * another section is neither read nor changed.
 */
#include "MimeAppsList.h"

#include <QStringList>

namespace Kestrix::PDF::DefaultApp {

namespace {
const QString DEFAULTS_SECTION = QStringLiteral("[Default Applications]");

bool isSection(const QString& line) {
    return line.trimmed().startsWith('[');
}

bool isEntryFor(const QString& line, const QString& mimeType) {
    const int equals = line.indexOf('=');
    return equals > 0 && line.left(equals).trimmed() == mimeType;
}
}  // namespace

QString DefaultApplicationFor(const QString& mimeAppsList, const QString& mimeType) {
    bool inDefaults = false;
    for (const QString& line : mimeAppsList.split('\n')) {
        if (isSection(line)) {
            inDefaults = line.trimmed() == DEFAULTS_SECTION;
        } else if (inDefaults && isEntryFor(line, mimeType)) {
            // The value is a list in order of preference: "a.desktop;b.desktop;" gives
            // "a.desktop", and an empty list gives an empty string.
            const QString apps = line.mid(line.indexOf('=') + 1);
            return apps.split(';', Qt::SkipEmptyParts).value(0).trimmed();
        }
    }
    return {};
}

QString WithDefaultApplication(const QString& mimeAppsList, const QString& mimeType,
                               const QString& desktopFile) {
    const QString entry = mimeType + '=' + desktopFile + ';';
    QStringList lines = mimeAppsList.split('\n');
    // Text ending in a line feed splits into a last empty piece. Dropping it keeps the closing
    // line feed added below from growing the file by a blank line on each edit.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    int section = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == DEFAULTS_SECTION) section = i;
    if (section < 0) {
        lines << DEFAULTS_SECTION << entry;
        return lines.join('\n') + '\n';
    }
    int i = section + 1;
    for (; i < lines.size() && !isSection(lines[i]); ++i) {
        if (isEntryFor(lines[i], mimeType)) {
            lines[i] = entry;
            return lines.join('\n') + '\n';
        }
    }
    // Directly under the header the entry is sure to belong to this section, whatever follows.
    lines.insert(section + 1, entry);
    return lines.join('\n') + '\n';
}

}  // namespace Kestrix::PDF::DefaultApp

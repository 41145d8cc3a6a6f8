#include "EmbeddedFonts.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QHash>

namespace Kestrix::PDF {

namespace {

// A Type 1 program under a family name of its own. Faces of one design (a roman and a
// typewriter face) name one family with one style, and the window system would show text lifted
// in one in whichever of them it finds first. Other programs stay as they are.
QByteArray WithOwnFamily(const QByteArray& program, const QByteArray& key) {
    if (!program.startsWith("%!")) return program;
    const int clearEnd = program.indexOf("eexec");
    const int name = program.indexOf("/FamilyName");
    if (clearEnd < 0 || name < 0 || name > clearEnd) return program;
    const int open = program.indexOf('(', name);
    const int close = program.indexOf(')', open);
    const int escape = program.indexOf('\\', open);
    if (open < 0 || close < 0 || close > clearEnd || (escape >= 0 && escape < close))
        return program;
    QByteArray renamed = program;
    renamed.insert(close, " " + key.toHex().left(8));
    return renamed;
}

}  // namespace

QString RegisterEmbeddedFont(const std::vector<std::uint8_t>& program) {
    if (program.empty()) return {};
    QByteArray bytes(reinterpret_cast<const char*>(program.data()),
                     static_cast<int>(program.size()));
    static QHash<QByteArray, QString> known;
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return *found;
    bytes = WithOwnFamily(bytes, key);
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = families.isEmpty() ? QString() : families.first();
    known.insert(key, family);
    return family;
}

}  // namespace Kestrix::PDF

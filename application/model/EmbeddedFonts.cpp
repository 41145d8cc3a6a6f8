#include "EmbeddedFonts.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QHash>

namespace Kestrix::PDF {

QString RegisterEmbeddedFont(const std::vector<std::uint8_t>& program) {
    if (program.empty()) return {};
    const QByteArray bytes(reinterpret_cast<const char*>(program.data()),
                           static_cast<int>(program.size()));
    static QHash<QByteArray, QString> known;
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return *found;
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = families.isEmpty() ? QString() : families.first();
    known.insert(key, family);
    return family;
}

}  // namespace Kestrix::PDF

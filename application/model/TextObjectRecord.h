#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

namespace Kestrix::PDF {

// A copied text page object as it travels on the system clipboard under
// ClipboardWrapper::TextPageObjectMimeType.
struct TextObjectRecord {
    QString family;
    QString style;  // "Bold", "Italic", "Bold Italic" or empty
    double pointSize = 0;
    QColor color;
    QString text;
};

// Qt data stream, version 5.12, big-endian: family, style, size, colour, text.
QByteArray EncodeTextObjectRecord(const TextObjectRecord& record);
// Any program may put data of our type on the clipboard, so a record that is short, has a
// size outside (0, 1000], an invalid colour or an oversized text is refused.
std::optional<TextObjectRecord> DecodeTextObjectRecord(const QByteArray& bytes);

}  // namespace Kestrix::PDF

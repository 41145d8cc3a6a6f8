/*
 * Keeps a text run's content, font and colour and writes it into a document page. SelectFont
 * builds the font from a family and style words, and its callers set the point size afterwards.
 * PrepareWrite packs the current values into a step that needs just a document and a page index,
 * and FinishWrite reports the edit and marks the object written.
 */
#include "model/TextPageObject.h"

#include <docengine/IDocument.h>
#include <docengine/IFont.h>
#include <docengine/IRedoableObject.h>
#include <glog/logging.h>

#include "model/EditStatistics.h"
#include "model/EngineRecords.h"
#include "statistics/StatisticsController.h"

namespace Kestrix::PDF {

const QString TextPageObject::DefaultFontName = QStringLiteral("Times New Roman");
const QString TextPageObject::Bold = QStringLiteral("Bold");
const QString TextPageObject::Italic = QStringLiteral("Italic");
const QString TextPageObject::Oblique = QStringLiteral("Oblique");

namespace {

// On Qt 5's weight scale Medium, 57, still counts as regular, while DemiBold, 63, and Bold, 75,
// count as bold.
bool isBold(const QFont& font) {
    return font.weight() >= 58;
}

}  // namespace

TextPageObject::TextPageObject(QMatrix base, const QString& text, const QString& family,
                               const QString& style, double pointSize, const QColor& color,
                               State state)
    : PageObject(std::move(base), state), m_text(text), m_color(color) {
    // SelectFont replaces the whole font, so the size has to be set after it.
    SelectFont(family, style);
    m_font.setPointSizeF(pointSize);
}

TextPageObject::TextPageObject(QMatrix base, const QString& text, const Pdfium::IFont& font,
                               double pointSize, const QColor& color, int metadataId, State state)
    : PageObject(std::move(base), state), m_text(text), m_color(color), m_metadataId(metadataId) {
    if (font.IsValid()) {
        QString family = QString::fromStdString(font.GetFamilyName());
        // The engine knows families without spaces; this one is common enough to map back.
        if (family == QLatin1String("TimesNewRoman")) family = DefaultFontName;
        SelectFont(family, QString::fromStdString(font.GetStyleName()));
    } else {
        m_font = QFont(DefaultFontName);
    }
    m_font.setPointSizeF(pointSize);
    // The engine's flags have the last word over the style name: a font whose style name contains
    // "Bold" but whose IsBold is false ends up with normal weight.
    m_font.setWeight(font.IsBold() ? QFont::Bold : QFont::Normal);
    m_font.setStyle(font.IsItalic() ? QFont::StyleItalic : QFont::StyleNormal);
}

bool TextPageObject::SelectFont(const QString& family, const QString& style) {
    // Starts from a fresh font, so the former size, weight and slant are lost. The style words are
    // matched as case-sensitive substrings: "BoldItalic" sets both, "bold" sets nothing.
    QFont font;
    font.setFamily(family);
    if (style.contains(Bold)) font.setWeight(QFont::Bold);
    if (style.contains(Italic) || style.contains(Oblique)) font.setStyle(QFont::StyleItalic);
    m_font = font;
    if (font.exactMatch()) return true;
    LOG(WARNING) << Q_FUNC_INFO << ": Cannot match font: " << font.family().toStdString() << ' '
                 << font.styleName().toStdString() << ' ' << int(font.styleHint());
    return false;
}

void TextPageObject::SetFont(const QString& family, const QString& style, double pointSize) {
    SelectFont(family, style);
    m_font.setPointSizeF(pointSize);
    // From here on GetShownFont ignores the embedded family and FinishWrite reports "CUSTOM".
    m_customFont = true;
}

QFont TextPageObject::GetShownFont() const {
    if (m_customFont || m_embeddedFamily.isEmpty()) return m_font;
    // Swaps the family on a copy only; m_font keeps the family name that PrepareWrite hands to the
    // engine.
    QFont shown = m_font;
    shown.setFamily(m_embeddedFamily);
    return shown;
}

QString TextPageObject::GetFontStyle() const {
    // The words are joined without a space, and an oblique font also reports "Italic". SelectFont
    // can read the result back, since it looks for substrings.
    QString words;
    if (isBold(m_font)) words += Bold;
    if (m_font.style() != QFont::StyleNormal) words += Italic;
    return words;
}

// A written or removed text still counts as changed while it holds text; writing it is a no-op.
bool TextPageObject::HasAnyChanges() const {
    // A New or Parsed object counts as changed even with empty text, although PrepareWrite then
    // has nothing to write.
    return GetState() == New || GetState() == Parsed || !m_text.isEmpty();
}

bool TextPageObject::SaveToPage(const std::shared_ptr<Pdfium::IDocument>& document,
                                unsigned pageIndex) {
    return WriteNow(document, pageIndex);
}

PageObject::WriteStep TextPageObject::PrepareWrite() const {
    const State state = GetState();
    // The empty step stands for nothing to write.
    if (state == Written || state == Removed || m_text.isEmpty()) return {};
    QString family = m_font.family();
    // The engine's family names have no spaces: "Times New Roman" goes out as "TimesNewRoman", the
    // reverse of the mapping in the constructor.
    family.remove(QLatin1Char(' '));
    const std::u16string text = m_text.toStdU16String();
    const std::string engineFamily = family.toStdString();
    const std::string style = GetFontStyle().toStdString();
    const auto size = static_cast<float>(m_font.pointSizeF());
    const Pdfium::RGBAColor color{m_color.red(), m_color.green(), m_color.blue(), m_color.alpha()};
    const TransformMatrix matrix = ToTransformMatrix(GetTransform());
    const int metadataId = m_metadataId;
    // The step captures copies of the locals above and no member, so later edits to this object,
    // or its destruction, do not affect it. Keep it that way when adding values. A missing page, a
    // missing object or a standard exception makes it return false.
    return [=](const std::shared_ptr<Pdfium::IDocument>& document, unsigned pageIndex) {
        try {
            const auto page = document ? document->GetPage(pageIndex) : nullptr;
            if (!page) return false;
            auto object = document->CreateStyledTextObject(text, engineFamily, style, size, color);
            if (!object) return false;
            // An id of -1 means the text has none. It must be set before the insertion, which
            // moves the object away.
            if (metadataId != -1)
                if (auto* redoable = dynamic_cast<Pdfium::IRedoableObject*>(object.get()))
                    redoable->SetId(metadataId);
            page->InsertStyledTextObject(std::move(object), matrix);
            VLOG(30) << "Text added to page " << pageIndex << ": " << matrix;
            return true;
        } catch (const std::exception& e) {
            LOG(ERROR) << "Writing a text object into page " << pageIndex
                       << " failed: " << e.what();
            return false;
        }
    };
}

void TextPageObject::FinishWrite() {
    // Read before AppendState adds Written, because the statistics tell new texts from parsed
    // ones.
    const State state = GetState();
    const QString fontChoice = m_customFont ? QStringLiteral("CUSTOM") : QStringLiteral("DEFAULT");
    ReportEditStatistics([state, &fontChoice](auto& statistics) {
        if (state == New) statistics.TrackAddText(fontChoice);
        if (state == Parsed) statistics.TrackApplyText(fontChoice);
    });
    AppendState(Written);
}

}  // namespace Kestrix::PDF

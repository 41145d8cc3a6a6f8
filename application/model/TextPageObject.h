#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "model/PageObject.h"

namespace Kestrix::PDF::Pdfium {
class IFont;
}

namespace Kestrix::PDF {

// One run of text in one font, size and colour. Its transform moves the text origin to its
// place and turns it; the font's point size carries the text's scale.
class TextPageObject : public PageObject {
    Q_OBJECT
public:
    static const QString DefaultFontName;
    static const QString Bold;
    static const QString Italic;
    static const QString Oblique;

    // Made in the editor: the font is chosen from the family and the style words.
    TextPageObject(QMatrix base, const QString& text, const QString& family, const QString& style,
                   double pointSize, const QColor& color, State state);
    // Lifted from the document: the font follows the engine's font.
    TextPageObject(QMatrix base, const QString& text, const Pdfium::IFont& font, double pointSize,
                   const QColor& color, int metadataId, State state);

    // Replaces the font by the family with the style words; false when the window system has
    // no exact match (the font is replaced all the same).
    bool SelectFont(const QString& family, const QString& style);
    void SetText(const QString& text) { m_text = text; }
    // The user's choice in the side bar.
    void SetFont(const QString& family, const QString& style, double pointSize);

    QString GetText() const { return m_text; }
    QFont GetFont() const { return m_font; }
    // The font the text is shown in: the font as the document embeds it while the user keeps
    // the lifted font, otherwise GetFont.
    QFont GetShownFont() const;
    void SetEmbeddedFamily(const QString& family) { m_embeddedFamily = family; }
    QString GetFontFamily() const { return m_font.family(); }
    // "", "Bold", "Italic" or "BoldItalic".
    QString GetFontStyle() const;
    double GetFontPointSize() const { return m_font.pointSizeF(); }
    QColor GetColor() const { return m_color; }
    int GetMetadataId() const { return m_metadataId; }
    bool HasCustomFont() const { return m_customFont; }

    Type GetObjectType() const override { return Text; }
    bool HasAnyChanges() const override;
    bool SaveToPage(const std::shared_ptr<Pdfium::IDocument>& document,
                    unsigned pageIndex) override;
    WriteStep PrepareWrite() const override;
    void FinishWrite() override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    bool m_customFont = false;
    QString m_embeddedFamily;
    int m_metadataId = -1;
};

}  // namespace Kestrix::PDF

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DocumentState.h"
#include "docengine/IRedoableObject.h"
#include "docengine/IStyledTextObject.h"

namespace Kestrix::PDF::Pdfium {

// New text, not yet on a page.
class StyledText : public IStyledTextObject, public IRedoableObject {
public:
    StyledText(std::u16string text, std::string family, std::string style, float size,
               const RGBAColor& color);

    Type GetType() const override { return Text; }
    TransformMatrix GetMatrix() const override { return {}; }
    Rect GetRect() const override { return {}; }
    std::u16string GetText(const IPage&) const override { return m_text; }
    std::shared_ptr<IFont> GetFont() const override;
    float GetFontSize() const override { return m_size; }
    RGBAColor GetColor() const override { return m_color; }
    void Hide(int) override;
    void SetId(int metadataId) override { m_id = metadataId; }
    int Id() const { return m_id; }
    int GetHiddenId() const override { return -1; }

private:
    std::u16string m_text;
    std::string m_family;
    std::string m_style;
    float m_size;
    RGBAColor m_color;
    int m_id = -1;
};

// The insertion that draws `text` with its font, size and colour at `matrix` (page space, the
// font size excluded); lines break at line feeds.
//
// Text that keeps the family and style it was lifted with keeps its font: written back
// unchanged every glyph returns where it stood, and an edit moves only the changed characters
// and what follows them on their piece of the line. Characters the font lacks, and text in
// another font, are set in the standard PDF font of the same kind (serif, sans serif or
// monospaced, bold, italic), or in DejaVu of that kind outside Windows-1252.
// Whether the text is written back exactly as it was lifted: its text, font, size, colour and
// place.
bool WritesBackUnchanged(const LiftedFont& lifted, const std::u16string& text, const IFont& font,
                         float size, const RGBAColor& color, const TransformMatrix& matrix);

ContentEdit MakeTextInsert(DocumentState& document, const std::u16string& text, const IFont& font,
                           float size, const RGBAColor& color, const TransformMatrix& matrix,
                           const LiftedFont& lifted = {});

}  // namespace Kestrix::PDF::Pdfium

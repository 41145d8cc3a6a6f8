#pragma once

#include <string>

#include "Page.h"

namespace Kestrix::PDF::Pdfium {

// Keyboard and pointer input to the page's form fields. The focused field lives in the
// document; every value change is written at once, its appearance regenerated and the
// document's form-change callback called. Document scripts never run.
class FormFiller {
public:
    explicit FormFiller(Page& page) : m_page(page) {}

    // Gives the focus to the field under the point (a click: check boxes and radio buttons
    // toggle). True when a field has the focus afterwards.
    bool FocusAt(double x, double y);
    bool OnChar(char16_t character, int flags);
    bool OnKeyDown(int key, int flags);
    std::u16string SelectedText();
    void ReplaceSelection(const std::u16string& text);
    // The widget of this page that has the document's focus, if any.
    pdf_annot* FocusedWidget();

private:
    // Gives the widget at this place in the page's widget list the focus; returns its type.
    int TakeFocus(pdf_annot* widget, int position);
    // Tab (step 1) and Shift+Tab (step -1) from the focused widget.
    bool FocusNeighbour(int step);
    bool InsertText(pdf_annot* widget, std::u16string text);
    bool EditKey(pdf_annot* widget, int key, bool shift);
    bool ChooseNeighbour(pdf_annot* widget, int step);
    bool Toggle(pdf_annot* widget);
    void WriteText(pdf_annot* widget);
    void Changed();

    Page& m_page;
};

}  // namespace Kestrix::PDF::Pdfium

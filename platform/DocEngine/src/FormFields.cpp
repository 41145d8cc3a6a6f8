/*
 * Finds the form widget under a page-space point and tells its type as an IPage::FieldType.
 * WidgetAt does the search and lets MuPDF errors through, so FieldTypeAt runs it under RunGuarded,
 * as other callers must.
 */
#include "FormFields.h"

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

int FieldTypeOf(enum pdf_widget_type type) {
    switch (type) {
        case PDF_WIDGET_TYPE_BUTTON:
            return IPage::PushButton;
        case PDF_WIDGET_TYPE_CHECKBOX:
            return IPage::CheckBox;
        case PDF_WIDGET_TYPE_RADIOBUTTON:
            return IPage::RadioButton;
        case PDF_WIDGET_TYPE_COMBOBOX:
            return IPage::ComboBox;
        case PDF_WIDGET_TYPE_LISTBOX:
            return IPage::ListBox;
        case PDF_WIDGET_TYPE_TEXT:
            return IPage::TextField;
        default:
            // Types without a counterpart, such as signature fields, still differ from NoField,
            // which means that no widget was hit.
            return IPage::UnknownField;
    }
}

}  // namespace

pdf_annot* WidgetAt(const Page& page, double x, double y, int* position) {
    fz_context* ctx = page.ctx();
    // Widgets are bounded in device space; the point goes there instead.
    const fz_point point = fz_transform_point(fz_make_point(float(x), float(y)),
                                              fz_invert_matrix(page.DeviceToPageSpace()));
    pdf_annot* found = nullptr;
    int index = 0;
    // The search goes on after a hit because later widgets lie on top. `index` counts widgets that
    // are not hit too, and `position` is left untouched when there is no hit.
    for (pdf_annot* widget = pdf_first_widget(ctx, page.page()); widget;
         widget = pdf_next_widget(ctx, widget), ++index)
        if (fz_is_point_inside_rect(point, pdf_bound_widget(ctx, widget))) {
            found = widget;
            if (position) *position = index;
        }
    return found;
}

int FieldTypeAt(const Page& page, double x, double y) {
    fz_context* ctx = page.ctx();
    int found = IPage::NoField;
    RunGuarded(ctx, "Cannot read the page's form fields", ErrorCode::Page, [&] {
        if (pdf_annot* widget = WidgetAt(page, x, y, nullptr))
            found = FieldTypeOf(pdf_widget_type(ctx, widget));
    });
    return found;
}

}  // namespace Kestrix::PDF::Pdfium

/*
 * Turns clicks, characters and keys into focus moves and edits of a page's form fields. The focus
 * lives in the document, not here: the page's object number, the widget's place in the page's
 * list, and for text fields a copy of the text with caret and anchor in UTF-16 units. Handlers
 * therefore look the widget up again through FocusedWidget. Text edits pass through InsertText and
 * WriteText, while toggles and choices set the field directly; a change of either sort ends in
 * Changed, which refreshes the page and notifies the document.
 */
#include "FormFiller.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "FormFields.h"
#include "Unicode.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

constexpr char16_t kSelectAll = 1;  // Ctrl+A as a character

template <class Calls>
void Guarded(fz_context* ctx, Calls&& calls) {
    RunGuarded(ctx, "Form filling failed", ErrorCode::Page, std::forward<Calls>(calls));
}

}  // namespace

pdf_annot* FormFiller::FocusedWidget() {
    const FormFocus& focus = m_page.document()->Focus();
    // A negative place means that nothing has the focus. The page test matters because the same
    // place exists on other pages.
    if (focus.widget < 0 || focus.pageObject != m_page.ObjectNumber()) return nullptr;
    fz_context* ctx = m_page.ctx();
    pdf_annot* found = nullptr;
    Guarded(ctx, [&] {
        int position = 0;
        for (pdf_annot* w = pdf_first_widget(ctx, m_page.page()); w && !found;
             w = pdf_next_widget(ctx, w), ++position)
            if (position == focus.widget) found = w;
    });
    return found;
}

// The hit test runs before the focus is cleared, so an error in it leaves the old focus alone. A
// click beside all widgets removes the focus and returns false. Checkboxes and radio buttons are
// focused and toggled by the same click.
bool FormFiller::FocusAt(double x, double y) {
    fz_context* ctx = m_page.ctx();
    pdf_annot* hit = nullptr;
    int hitPosition = -1;
    Guarded(ctx, [&] { hit = WidgetAt(m_page, x, y, &hitPosition); });
    m_page.document()->Focus() = FormFocus{};
    if (!hit) return false;
    const int type = TakeFocus(hit, hitPosition);
    if (type == PDF_WIDGET_TYPE_CHECKBOX || type == PDF_WIDGET_TYPE_RADIOBUTTON) Toggle(hit);
    return true;
}

int FormFiller::TakeFocus(pdf_annot* widget, int position) {
    fz_context* ctx = m_page.ctx();
    FormFocus& focus = m_page.document()->Focus();
    // Starts from an empty focus, so that the text and selection of the field left behind do not
    // linger when the new one holds no text.
    focus = FormFocus{};
    int type = PDF_WIDGET_TYPE_UNKNOWN;
    const char* value = nullptr;
    Guarded(ctx, [&] {
        focus.pageObject = m_page.ObjectNumber();
        focus.widget = position;
        type = pdf_widget_type(ctx, widget);
        value = pdf_field_value(ctx, pdf_annot_obj(ctx, widget));
    });
    if (type == PDF_WIDGET_TYPE_TEXT) {
        focus.text = FromUtf8(value ? value : "");
        // The caret starts behind the last character with nothing selected.
        focus.caret = focus.anchor = int(focus.text.size());
    }
    return type;
}

// Tab order is the page's widget order; hidden and read-only fields are passed over, and the
// order wraps around at the ends of the page.
bool FormFiller::FocusNeighbour(int step) {
    fz_context* ctx = m_page.ctx();
    // Each widget is kept with its place among all widgets of the page, skipped ones included,
    // because FocusedWidget counts them all.
    std::vector<std::pair<pdf_annot*, int>> reachable;
    Guarded(ctx, [&] {
        int position = 0;
        for (pdf_annot* w = pdf_first_widget(ctx, m_page.page()); w;
             w = pdf_next_widget(ctx, w), ++position) {
            const int hidden = PDF_ANNOT_IS_HIDDEN | PDF_ANNOT_IS_NO_VIEW;
            if (!(pdf_annot_flags(ctx, w) & hidden) && !pdf_widget_is_readonly(ctx, w))
                reachable.emplace_back(w, position);
        }
    });
    // With nowhere to go the key still counts as handled.
    if (reachable.empty()) return true;
    const int current = m_page.document()->Focus().widget;
    const auto count = static_cast<int>(reachable.size());
    // The first reachable widget after (or before) the current one in page order.
    int next = step > 0 ? 0 : count - 1;
    // With reachable places 0, 2 and 5 and the focus at 2, a step forward finds 5. From 5 nothing
    // lies further on, so the preset first entry stays and the focus wraps to 0.
    for (int i = 0; i < count; ++i) {
        const int at = step > 0 ? i : count - 1 - i;
        if (step > 0 ? reachable[std::size_t(at)].second > current
                     : reachable[std::size_t(at)].second < current) {
            next = at;
            break;
        }
    }
    TakeFocus(reachable[std::size_t(next)].first, reachable[std::size_t(next)].second);
    return true;
}

bool FormFiller::Toggle(pdf_annot* widget) {
    fz_context* ctx = m_page.ctx();
    int changed = 0;
    Guarded(ctx, [&] {
        // A read-only field is left as it is, but the call still returns true, so Space on it
        // counts as handled.
        if (!pdf_widget_is_readonly(ctx, widget)) changed = pdf_toggle_widget(ctx, widget);
    });
    if (changed) Changed();
    return true;
}

bool FormFiller::OnChar(char16_t character, int) {
    pdf_annot* widget = FocusedWidget();
    if (!widget) return false;
    int type = PDF_WIDGET_TYPE_UNKNOWN;
    Guarded(m_page.ctx(), [&] { type = pdf_widget_type(m_page.ctx(), widget); });
    if (type != PDF_WIDGET_TYPE_TEXT) return false;
    FormFocus& focus = m_page.document()->Focus();
    // The anchor goes to the start and the caret to the end, so a following Left or Right without
    // Shift collapses to that side.
    if (character == kSelectAll) {
        focus.anchor = 0;
        focus.caret = int(focus.text.size());
        return true;
    }
    if (character < 0x20 || character == 0x7F) return false;  // keys come through OnKeyDown
    return InsertText(widget, std::u16string(1, character));
}

bool FormFiller::OnKeyDown(int key, int flags) {
    pdf_annot* widget = FocusedWidget();
    if (!widget) return false;
    // Only the focus goes. Text typed so far stays, since each edit is written to the field at
    // once.
    if (key == IPage::KeyEscape) {
        m_page.document()->Focus() = FormFocus{};
        return true;
    }
    if (key == IPage::KeyTab) return FocusNeighbour((flags & IPage::Shift) ? -1 : 1);
    int type = PDF_WIDGET_TYPE_UNKNOWN;
    Guarded(m_page.ctx(), [&] { type = pdf_widget_type(m_page.ctx(), widget); });
    switch (type) {
        case PDF_WIDGET_TYPE_TEXT:
            return EditKey(widget, key, (flags & IPage::Shift) != 0);
        case PDF_WIDGET_TYPE_CHECKBOX:
        case PDF_WIDGET_TYPE_RADIOBUTTON:
            return key == IPage::KeySpace && Toggle(widget);
        case PDF_WIDGET_TYPE_COMBOBOX:
        case PDF_WIDGET_TYPE_LISTBOX:
            if (key == IPage::KeyUp) return ChooseNeighbour(widget, -1);
            if (key == IPage::KeyDown) return ChooseNeighbour(widget, 1);
            return false;
        default:
            return false;
    }
}

bool FormFiller::EditKey(pdf_annot* widget, int key, bool shift) {
    FormFocus& focus = m_page.document()->Focus();
    const int length = int(focus.text.size());
    // Without Shift the anchor follows the caret and the selection vanishes; with Shift it stays
    // and the selection stretches to the new caret.
    auto moveTo = [&](int position) {
        focus.caret = std::clamp(position, 0, length);
        if (!shift) focus.anchor = focus.caret;
        return true;
    };
    switch (key) {
        // With caret 5 and anchor 2, Left without Shift goes to 2, the start of the selection.
        // With nothing selected it goes from 5 to 4.
        case IPage::KeyLeft:
            return moveTo(!shift && focus.caret != focus.anchor
                              ? std::min(focus.caret, focus.anchor)
                              : focus.caret - 1);
        case IPage::KeyRight:
            return moveTo(!shift && focus.caret != focus.anchor
                              ? std::max(focus.caret, focus.anchor)
                              : focus.caret + 1);
        case IPage::KeyHome:
            return moveTo(0);
        case IPage::KeyEnd:
            return moveTo(length);
        case IPage::KeyBackspace:
        case IPage::KeyDelete:
            // Without a selection the neighbouring unit is selected first and then replaced by
            // nothing: Backspace at 3 selects from 2 to 3. At the start of the text it would need
            // -1, so the key is declined.
            if (focus.caret == focus.anchor) {
                const int other = focus.caret + (key == IPage::KeyDelete ? 1 : -1);
                if (other < 0 || other > length) return false;
                focus.anchor = other;
            }
            return InsertText(widget, u"");
        case IPage::KeyReturn:
            return InsertText(widget, u"\n");
        default:
            return false;
    }
}

// Replaces the selection, or inserts at the caret when nothing is selected. Typing, deleting and
// pasting all come through here, so the read-only, single-line and length rules are kept in one
// place.
bool FormFiller::InsertText(pdf_annot* widget, std::u16string text) {
    fz_context* ctx = m_page.ctx();
    int flags = 0;
    int maxLength = 0;
    int readOnly = 0;
    Guarded(ctx, [&] {
        flags = pdf_field_flags(ctx, pdf_annot_obj(ctx, widget));
        maxLength = pdf_text_widget_max_len(ctx, widget);
        readOnly = pdf_widget_is_readonly(ctx, widget);
    });
    if (readOnly) return false;
    if (!(flags & PDF_TX_FIELD_IS_MULTILINE))
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char16_t c) { return c == u'\n' || c == u'\r'; }),
                   text.end());

    FormFocus& focus = m_page.document()->Focus();
    const int from = std::min(focus.caret, focus.anchor);
    const int to = std::max(focus.caret, focus.anchor);
    std::u16string value = focus.text.substr(0, std::size_t(from));
    if (maxLength > 0) {
        // The selected units are about to go and so count as free: with a limit of 10, 8 units
        // present and 3 selected, 5 fit. Longer input is cut to that, and a text already over its
        // limit takes nothing more. A limit of 0 means none.
        const int room = maxLength - int(focus.text.size()) + (to - from);
        if (room < int(text.size())) text.resize(std::size_t(std::max(room, 0)));
    }
    // Nothing to insert and nothing to remove: the field is not written and no change is reported.
    if (text.empty() && from == to) return false;
    value += text + focus.text.substr(std::size_t(to));
    focus.text = value;
    focus.caret = focus.anchor = from + int(text.size());
    WriteText(widget);
    return true;
}

// Expects the focus to hold the new text already, and writes the whole value rather than the
// edited part.
void FormFiller::WriteText(pdf_annot* widget) {
    const std::string value = ToUtf8(m_page.document()->Focus().text);
    fz_context* ctx = m_page.ctx();
    Guarded(ctx, [&] { pdf_set_text_field_value(ctx, widget, value.c_str()); });
    Changed();
}

bool FormFiller::ChooseNeighbour(pdf_annot* widget, int step) {
    fz_context* ctx = m_page.ctx();
    bool changed = false;
    Guarded(ctx, [&] {
        pdf_obj* field = pdf_annot_obj(ctx, widget);
        const int count = pdf_choice_field_option_count(ctx, field);
        const char* current = pdf_field_value(ctx, field);
        int index = -1;
        // The current choice is found by its export value (the argument 1), the same form that is
        // written back below. If options share that value, the last one counts as current.
        for (int i = 0; i < count; ++i)
            if (current && std::strcmp(current, pdf_choice_field_option(ctx, field, 1, i)) == 0)
                index = i;
        // Without a recognised current value either direction picks the first option. The ends do
        // not wrap: Up from index 0 gives -1 and changes nothing.
        const int next = index < 0 ? 0 : index + step;
        if (next < 0 || next >= count || pdf_widget_is_readonly(ctx, widget)) return;
        const char* choice[1] = {pdf_choice_field_option(ctx, field, 1, next)};
        pdf_choice_widget_set_value(ctx, widget, 1, choice);
        changed = true;
    });
    if (changed) Changed();
    return changed;
}

void FormFiller::Changed() {
    fz_context* ctx = m_page.ctx();
    // Brings the page's widgets up to date before the document is notified, so whoever redraws in
    // answer sees the new value.
    Guarded(ctx, [&] { pdf_update_page(ctx, m_page.page()); });
    m_page.document()->NotifyFormChanged();
}

std::u16string FormFiller::SelectedText() {
    if (!FocusedWidget()) return {};
    const FormFocus& focus = m_page.document()->Focus();
    const int from = std::min(focus.caret, focus.anchor);
    // The focus text is empty for fields other than text fields, so they give an empty string
    // here.
    return focus.text.substr(std::size_t(from), std::size_t(std::abs(focus.caret - focus.anchor)));
}

void FormFiller::ReplaceSelection(const std::u16string& text) {
    pdf_annot* widget = FocusedWidget();
    int type = PDF_WIDGET_TYPE_UNKNOWN;
    if (widget) Guarded(m_page.ctx(), [&] { type = pdf_widget_type(m_page.ctx(), widget); });
    // A missing widget leaves the type unknown, so nothing happens without a focused text field.
    if (type == PDF_WIDGET_TYPE_TEXT) InsertText(widget, text);
}

}  // namespace Kestrix::PDF::Pdfium

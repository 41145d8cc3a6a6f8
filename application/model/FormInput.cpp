/*
 * Passes focus, key, character and clipboard input for form fields to engine pages as tasks, and
 * handles the answers. Keys, characters and pasted text go through sendFormEvent, which counts the
 * events under way and redraws the page when the field took one; copy and cut run tasks of their
 * own because their answer is text. Separately, the engine's callback numbers each form change and
 * posts its mark, which is dropped if a write already held that change.
 */
#include "model/FormInput.h"

#include <glog/logging.h>

#include "jobthreads/GuiRelay.h"
#include "model/ClipboardWrapper.h"
#include "model/DocumentContext.h"
#include "model/FormKeyFlags.h"
#include "model/HoverProbe.h"
#include "model/PageTechData.h"

namespace Kestrix::PDF {
namespace {
constexpr int kDeleteKey = 0x2E;
}

// The callback shares ownership of the counter, so the worker can still count when this object is
// gone; `this` is used only inside the posted call.
FormInput::FormInput(DocumentContext& context) : m_context(context) {
    // The engine may call this on its worker after the document is gone: the detached relay
    // drops it.
    m_context.provider->SetCallbackOnFormChange(
        m_context.documentId, [this, relay = m_context.relay.Share(), changes = m_formChanges] {
            // Numbers start at 1 and travel with the mark. After ChangesWritten(3) the mark of
            // change 3 is dropped, while that of change 4 still marks the document.
            const std::uint64_t change = ++*changes;
            relay->Post([this, change] {
                if (change > m_formChangesWritten) m_context.MarkFormChanged();
            });
        });
}

void FormInput::sendFormEvent(int index, FormEvent event) {
    // Signalled only when the count leaves zero here or returns to it below: three events sent
    // before the first answer give two signals, not six.
    if (m_formEventsPending++ == 0) emit formEventsPendingChanged();
    m_context.hoverProbe->RunThen(
        index, [event = std::move(event)](Pdfium::IPage& page) { return QVariant(event(page)); },
        [this, index](const QVariant& answer) {
            // The change mark of a handled event came before this answer.
            if (--m_formEventsPending == 0) emit formEventsPendingChanged();
            const bool handled = answer.toBool();
            // The page may have gone while the event was under way, so the index is checked again;
            // the answer is reported either way.
            if (handled && m_context.IsPageIndexValid(index)) redrawPage(index);
            emit formFieldEventAnswered(index, handled);
        });
}

// Uses the index unchecked, so callers must test it first.
void FormInput::redrawPage(int index) {
    m_context.pages->GetPages()[static_cast<std::size_t>(index)].MarkImageAsInvalid();
    m_context.UpdatePage(index);
}

int FormInput::TypeInsideFormField(int index, double x, double y) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        return Pdfium::IPage::NoField;
    }
    const QPointF point = m_context.ToPageSpace(index, x, y);
    // The cast drops the fraction: (10.7, 20.2) goes to the probe as (10, 20), while the engine is
    // asked about the exact point.
    const QPoint whole(static_cast<int>(point.x()), static_cast<int>(point.y()));
    return m_context.hoverProbe
        ->Ask(HoverProbe::FormField, index, whole, Pdfium::IPage::NoField,
              [point](Pdfium::IPage& page) { return page.FormFieldTypeAt(point.x(), point.y()); })
        .toInt();
}

void FormInput::FocusFormField(int index, double x, double y) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        // A bad index is answered too, so a caller waiting for the outcome gets one.
        emit formFieldFocusAnswered(index, false);
        return;
    }
    const QPointF point = m_context.ToPageSpace(index, x, y);
    m_context.hoverProbe->RunThen(
        index, [point](Pdfium::IPage& page) { return page.FocusFormFieldAt(point.x(), point.y()); },
        [this, index](const QVariant& answer) {
            if (!m_context.IsPageIndexValid(index)) return;
            const bool focused = answer.toBool();
            // m_formFocus holds the previous answer. A click beside every field still redraws if a
            // field had the focus before; with no focus before or after, nothing is redrawn.
            if (focused || m_formFocus) {
                m_formFocus = focused;
                redrawPage(index);
            }
            emit formFieldFocusAnswered(index, focused);
        });
}

bool FormInput::sendFormKey(int index, int key, int flags, KeyEvent event) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        return false;
    }
    // Key press and release differ only in the page method handed in as `event`.
    sendFormEvent(index,
                  [key, flags, event](Pdfium::IPage& page) { return (page.*event)(key, flags); });
    return true;
}

bool FormInput::FormFieldOnKeyDown(int index, int key, bool isAutoRepeat, bool shiftMod,
                                   bool ctrlMod, bool altMod, bool metaMod, bool keypadMod) {
    return sendFormKey(index, key,
                       FormKeyFlags(isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod, keypadMod),
                       &Pdfium::IPage::FormFieldOnKeyDown);
}

bool FormInput::FormFieldOnKeyUp(int index, int key, bool isAutoRepeat, bool shiftMod, bool ctrlMod,
                                 bool altMod, bool metaMod, bool keypadMod) {
    return sendFormKey(index, key,
                       FormKeyFlags(isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod, keypadMod),
                       &Pdfium::IPage::FormFieldOnKeyUp);
}

bool FormInput::FormFieldOnChar(int index, const QString& key, bool isAutoRepeat, bool shiftMod,
                                bool ctrlMod, bool altMod, bool metaMod, bool keypadMod) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        return false;
    }
    if (key.isEmpty()) return false;
    const int flags = FormKeyFlags(isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod, keypadMod);
    // Only the first character of the text is sent, or the first two if they are a surrogate pair:
    // U+1F600 goes as 0xD83D and then 0xDE00, and anything after it is ignored.
    const QChar first = key.at(0);
    // Half of a surrogate pair would leave a broken character in the field's value: a pair
    // travels as one event, a lone half not at all.
    if (first.isHighSurrogate() && key.size() > 1 && key.at(1).isLowSurrogate()) {
        const char16_t high = first.unicode(), low = key.at(1).unicode();
        sendFormEvent(index, [high, low, flags](Pdfium::IPage& page) {
            // The low half is sent only if the field took the high one, and the event counts as
            // handled only if both were taken.
            return page.FormFieldOnChar(high, flags) && page.FormFieldOnChar(low, flags);
        });
        return true;
    }
    if (first.isSurrogate()) return false;
    const char16_t character = first.unicode();
    sendFormEvent(index, [character, flags](Pdfium::IPage& page) {
        return page.FormFieldOnChar(character, flags);
    });
    return true;
}

namespace {
// An empty selection leaves the clipboard as it was, so earlier content is not lost.
void CopyToClipboard(const QVariant& selected) {
    const QString text = selected.toString();
    if (!text.isEmpty()) ClipboardWrapper::GetClipboard().SetText(text);
}
}  // namespace

void FormInput::FormFieldOnCopy(int index) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    // Answered with the selected text, which redraws nothing.
    m_context.hoverProbe->RunThen(
        index,
        [](Pdfium::IPage& page) {
            return QVariant(QString::fromStdU16String(page.GetFormFieldSelectedText()));
        },
        [this, index](const QVariant& selected) {
            CopyToClipboard(selected);
            // False even when text was copied, because the page was not redrawn.
            emit formFieldEventAnswered(index, false);
        });
}

void FormInput::FormFieldOnPaste(int index) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    // Read before the task is sent, so a later change of the clipboard does not alter what is
    // pasted.
    const std::u16string text = ClipboardWrapper::GetClipboard().GetText().toStdU16String();
    sendFormEvent(index, [text](Pdfium::IPage& page) {
        page.ReplaceFormFieldSelection(text);
        // Reported as taken whatever the replacement did, so a paste redraws the page.
        return true;
    });
}

void FormInput::FormFieldOnCut(int index) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();  // as the copy step
        emit unknownError();
        return;
    }
    // The selection is read and deleted in one task, so no key in between can change it.
    m_context.hoverProbe->RunThen(
        index,
        [](Pdfium::IPage& page) {
            // Must come before the delete key, which removes the text being read.
            const QString selected = QString::fromStdU16String(page.GetFormFieldSelectedText());
            page.FormFieldOnKeyDown(kDeleteKey, 0);
            page.FormFieldOnKeyUp(kDeleteKey, 0);
            return QVariant(selected);
        },
        [this, index](const QVariant& selected) {
            CopyToClipboard(selected);
            if (m_context.IsPageIndexValid(index)) redrawPage(index);
            emit formFieldEventAnswered(index, true);
        });
}

}  // namespace Kestrix::PDF

// Form fields of PagesModel: every event runs as a short task with the engine page on the
// bridge's worker, in the order sent, and nothing here waits for it: the answer comes back as
// formFieldEventAnswered, after a handled event has redrawn the page. The engine's form-change
// callback, not these calls, marks the document changed.
#include <glog/logging.h>

#include "model/HoverProbe.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"
#include "model/text/ClipboardWrapper.h"
#include "model/text/FormKeyFlags.h"

namespace Kestrix::PDF {
namespace {
constexpr int kDeleteKey = 0x2E;
}

void PagesModel::sendFormEvent(int index, FormEvent event) {
    if (m_formEventsPending++ == 0) emit formEventsPendingChanged();
    m_hoverProbe->RunThen(
        index, [event = std::move(event)](Pdfium::IPage& page) { return QVariant(event(page)); },
        [this, index](const QVariant& answer) {
            // The change mark of a handled event came before this answer.
            if (--m_formEventsPending == 0) emit formEventsPendingChanged();
            const bool handled = answer.toBool();
            if (handled && isPageIndexValid(index)) redrawPage(index);
            emit formFieldEventAnswered(index, handled);
        });
}

void PagesModel::redrawPage(int index) {
    m_pageData->GetPages()[static_cast<std::size_t>(index)].MarkImageAsInvalid();
    UpdatePage(index);
}

int PagesModel::typeInsideFormField(int index, double x, double y) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return Pdfium::IPage::NoField;
    }
    const QPointF point = toPageSpace(index, x, y);
    const QPoint whole(static_cast<int>(point.x()), static_cast<int>(point.y()));
    return m_hoverProbe
        ->Ask(HoverProbe::FormField, index, whole, Pdfium::IPage::NoField,
              [point](Pdfium::IPage& page) { return page.FormFieldTypeAt(point.x(), point.y()); })
        .toInt();
}

void PagesModel::focusFormField(int index, double x, double y) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        emit formFieldFocusAnswered(index, false);
        return;
    }
    const QPointF point = toPageSpace(index, x, y);
    m_hoverProbe->RunThen(
        index, [point](Pdfium::IPage& page) { return page.FocusFormFieldAt(point.x(), point.y()); },
        [this, index](const QVariant& answer) {
            if (!isPageIndexValid(index)) return;
            const bool focused = answer.toBool();
            if (focused || m_formFocus) {
                m_formFocus = focused;
                redrawPage(index);
            }
            emit formFieldFocusAnswered(index, focused);
        });
}

bool PagesModel::sendFormKey(int index, int key, int flags, KeyEvent event) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return false;
    }
    sendFormEvent(index,
                  [key, flags, event](Pdfium::IPage& page) { return (page.*event)(key, flags); });
    return true;
}

bool PagesModel::formFieldOnKeyDown(int index, int key, bool isAutoRepeat, bool shiftMod,
                                    bool ctrlMod, bool altMod, bool metaMod, bool keypadMod) {
    return sendFormKey(index, key,
                       FormKeyFlags(isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod, keypadMod),
                       &Pdfium::IPage::FormFieldOnKeyDown);
}

bool PagesModel::formFieldOnKeyUp(int index, int key, bool isAutoRepeat, bool shiftMod,
                                  bool ctrlMod, bool altMod, bool metaMod, bool keypadMod) {
    return sendFormKey(index, key,
                       FormKeyFlags(isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod, keypadMod),
                       &Pdfium::IPage::FormFieldOnKeyUp);
}

bool PagesModel::formFieldOnChar(int index, const QString& key, bool isAutoRepeat, bool shiftMod,
                                 bool ctrlMod, bool altMod, bool metaMod, bool keypadMod) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return false;
    }
    if (key.isEmpty()) return false;
    const int flags = FormKeyFlags(isAutoRepeat, shiftMod, ctrlMod, altMod, metaMod, keypadMod);
    const QChar first = key.at(0);
    // Half of a surrogate pair would leave a broken character in the field's value: a pair
    // travels as one event, a lone half not at all.
    if (first.isHighSurrogate() && key.size() > 1 && key.at(1).isLowSurrogate()) {
        const char16_t high = first.unicode(), low = key.at(1).unicode();
        sendFormEvent(index, [high, low, flags](Pdfium::IPage& page) {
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
void CopyToClipboard(const QVariant& selected) {
    const QString text = selected.toString();
    if (!text.isEmpty()) ClipboardWrapper::GetClipboard().SetText(text);
}
}  // namespace

void PagesModel::formFieldOnCopy(int index) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    // Answered with the selected text, which redraws nothing.
    m_hoverProbe->RunThen(
        index,
        [](Pdfium::IPage& page) {
            return QVariant(QString::fromStdU16String(page.GetFormFieldSelectedText()));
        },
        [this, index](const QVariant& selected) {
            CopyToClipboard(selected);
            emit formFieldEventAnswered(index, false);
        });
}

void PagesModel::formFieldOnPaste(int index) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    const std::u16string text = ClipboardWrapper::GetClipboard().GetText().toStdU16String();
    sendFormEvent(index, [text](Pdfium::IPage& page) {
        page.ReplaceFormFieldSelection(text);
        return true;
    });
}

void PagesModel::formFieldOnCut(int index) {
    if (!isPageIndexValid(index)) {
        emit unknownError();  // as the copy step
        emit unknownError();
        return;
    }
    // The selection is read and deleted in one task, so no key in between can change it.
    m_hoverProbe->RunThen(
        index,
        [](Pdfium::IPage& page) {
            const QString selected = QString::fromStdU16String(page.GetFormFieldSelectedText());
            page.FormFieldOnKeyDown(kDeleteKey, 0);
            page.FormFieldOnKeyUp(kDeleteKey, 0);
            return QVariant(selected);
        },
        [this, index](const QVariant& selected) {
            CopyToClipboard(selected);
            if (isPageIndexValid(index)) redrawPage(index);
            emit formFieldEventAnswered(index, true);
        });
}

}  // namespace Kestrix::PDF

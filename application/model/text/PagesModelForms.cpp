// Form fields of PagesModel: every call runs one short task with the engine document on the
// bridge's worker and waits for it, but the click that focuses a field, which may come while
// the worker renders, gets its answer as a signal. The engine's form-change callback, not these
// calls, marks the document changed.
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

bool PagesModel::runOnEnginePage(int index, const PageTask& task) {
    bool ran = false;
    IPDFProvider::DocumentTask job([&](std::shared_ptr<Pdfium::IDocument>& document) {
        if (!document) return;
        const auto page = document->GetPage(static_cast<std::uint32_t>(index));
        if (!page) return;
        task(*page);
        ran = true;
    });
    auto done = job.get_future();
    m_provider->ExecuteWithDocument(m_documentId, std::move(job));
    try {
        done.get();
    } catch (const std::exception& e) {
        LOG(ERROR) << "Form field operation on page " << index << " failed: " << e.what();
        return false;
    }
    return ran;
}

// Runs a form event; a handled one redraws the page.
bool PagesModel::sendFormEvent(int index, const FormEvent& event) {
    bool handled = false;
    runOnEnginePage(index, [&](Pdfium::IPage& page) { handled = event(page); });
    if (handled) redrawPage(index);
    return handled;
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
    return sendFormEvent(index, [&](Pdfium::IPage& page) { return (page.*event)(key, flags); });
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
        return sendFormEvent(index, [&](Pdfium::IPage& page) {
            return page.FormFieldOnChar(high, flags) && page.FormFieldOnChar(low, flags);
        });
    }
    if (first.isSurrogate()) return false;
    const char16_t character = first.unicode();
    return sendFormEvent(
        index, [&](Pdfium::IPage& page) { return page.FormFieldOnChar(character, flags); });
}

void PagesModel::formFieldOnCopy(int index) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    std::u16string selected;
    runOnEnginePage(index,
                    [&](Pdfium::IPage& page) { selected = page.GetFormFieldSelectedText(); });
    if (!selected.empty())
        ClipboardWrapper::GetClipboard().SetText(QString::fromStdU16String(selected));
}

void PagesModel::formFieldOnPaste(int index) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    const std::u16string text = ClipboardWrapper::GetClipboard().GetText().toStdU16String();
    runOnEnginePage(index, [&](Pdfium::IPage& page) { page.ReplaceFormFieldSelection(text); });
    redrawPage(index);
}

void PagesModel::formFieldOnCut(int index) {
    formFieldOnCopy(index);
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    runOnEnginePage(index, [&](Pdfium::IPage& page) {
        page.FormFieldOnKeyDown(kDeleteKey, 0);
        page.FormFieldOnKeyUp(kDeleteKey, 0);
    });
    redrawPage(index);
}

}  // namespace Kestrix::PDF

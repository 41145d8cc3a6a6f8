#pragma once

#include <docengine/IPage.h>

#include <QObject>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace Kestrix::PDF {

class DocumentContext;

// Form fields of the document: every event runs as a short task with the engine page on the
// bridge's worker, in the order sent, and nothing here waits for it: the answer comes back as
// formFieldEventAnswered, after a handled event has redrawn the page. The engine's form-change
// callback, not these calls, marks the document changed.
class FormInput : public QObject {
    Q_OBJECT
public:
    explicit FormInput(DocumentContext& context);

    // The key, character and clipboard calls send the event to the field and return at once,
    // true when it was sent; formFieldEventAnswered tells what the field did with it.
    int TypeInsideFormField(int index, double x, double y);
    // Asks the worker to focus the field at the point; `formFieldFocusAnswered` tells the outcome.
    void FocusFormField(int index, double x, double y);
    bool FormFieldOnKeyDown(int index, int key, bool isAutoRepeat, bool shiftMod, bool ctrlMod,
                            bool altMod, bool metaMod, bool keypadMod);
    bool FormFieldOnKeyUp(int index, int key, bool isAutoRepeat, bool shiftMod, bool ctrlMod,
                          bool altMod, bool metaMod, bool keypadMod);
    bool FormFieldOnChar(int index, const QString& key, bool isAutoRepeat, bool shiftMod,
                         bool ctrlMod, bool altMod, bool metaMod, bool keypadMod);
    void FormFieldOnCopy(int index);
    void FormFieldOnPaste(int index);
    void FormFieldOnCut(int index);

    // A form event is on its way to the engine: the change it may make is not marked yet, but a
    // save asked now writes it (the engine runs the event first).
    bool EventsPending() const { return m_formEventsPending > 0; }
    // The count of form changes the engine made so far; the worker may read it too.
    using ChangeCount = std::shared_ptr<const std::atomic<std::uint64_t>>;
    ChangeCount FormChangeCount() const { return m_formChanges; }
    // A write held the first `count` form changes: their marks, still on their way to this
    // thread, no longer mark the document changed.
    void ChangesWritten(std::uint64_t count) {
        m_formChangesWritten = std::max(m_formChangesWritten, count);
    }

signals:
    void unknownError();
    void formEventsPendingChanged();
    // The answer of `FocusFormField`: whether a field of page `index` holds the focus now.
    void formFieldFocusAnswered(int index, bool focused);
    // A form event of page `index` was run: whether the field took it (and the page was redrawn).
    void formFieldEventAnswered(int index, bool handled);

private:
    // True when the field took the event.
    using FormEvent = std::function<bool(Pdfium::IPage&)>;
    using KeyEvent = bool (Pdfium::IPage::*)(int key, int flags);

    // Runs `event` on the page on the worker; its answer comes back on the GUI thread.
    void sendFormEvent(int index, FormEvent event);
    bool sendFormKey(int index, int key, int flags, KeyEvent event);
    void redrawPage(int index);

    DocumentContext& m_context;
    // Form changes the engine made, counted on the worker, and how many of them the file held
    // when last written: a change's mark reaches this thread after the write that held it.
    std::shared_ptr<std::atomic<std::uint64_t>> m_formChanges =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t m_formChangesWritten = 0;
    int m_formEventsPending = 0;
    bool m_formFocus = false;
};

}  // namespace Kestrix::PDF

/*
 * Keeps one slot per kind of test, holding the question answered last, its answer and at most one
 * waiting question. Ask fills the slots by way of submit, test and onAnswer, and onAnswer submits
 * the waiting question in turn. AskThen and RunThen go straight to test, so their results never
 * enter a slot. The tests run in worker tasks; slots and epoch are read and changed only outside
 * them, in the calls and in what the relay posts back.
 */
#include "model/HoverProbe.h"

#include <glog/logging.h>

#include "jobthreads/GuiRelay.h"

namespace Kestrix::PDF {

HoverProbe::HoverProbe(std::int64_t documentId, std::shared_ptr<IPDFProvider> provider)
    : m_documentId(documentId), m_provider(std::move(provider)) {}

HoverProbe::~HoverProbe() = default;

QVariant HoverProbe::Ask(int kind, int page, const QPoint& point, const QVariant& fallback,
                         Test test) {
    Slot& slot = m_slots[kind];
    const Question question{page, point, fallback, std::move(test)};
    // Equality covers page and point only, not the fallback or the test, so callers must use one
    // kind for one sort of test.
    if (slot.last && *slot.last == question) return slot.answer;
    if (slot.testing)
        slot.next = question;
    else
        submit(kind, question);
    return slot.last && slot.last->page == page ? slot.answer : fallback;
}

void HoverProbe::AskThen(int kind, int page, const QPoint& point, const QVariant& fallback,
                         Test test, std::function<void(const QVariant&)> then) {
    const Slot& slot = m_slots[kind];
    Question question{page, point, fallback, std::move(test)};
    if (slot.last && *slot.last == question)
        then(slot.answer);
    else
        this->test(std::move(question), std::move(then));
}

void HoverProbe::RunThen(int page, Test test, std::function<void(const QVariant&)> then) {
    this->test(Question{page, {}, {}, std::move(test)}, std::move(then));
}

void HoverProbe::Forget() {
    ++m_epoch;
    for (auto& [kind, slot] : m_slots) slot.last.reset();
}

void HoverProbe::submit(int kind, Question question) {
    m_slots[kind].testing = true;
    // The epoch is taken at queueing: if Forget() raises it from 3 to 4 meanwhile, onAnswer
    // compares 3 with 4 and drops the answer.
    test(question, [this, kind, question, epoch = m_epoch](const QVariant& answer) {
        onAnswer(kind, question, answer, epoch);
    });
}

void HoverProbe::test(Question question, std::function<void(const QVariant&)> then) {
    IPDFProvider::DocumentTask task([relay = m_relay.Share(), question = std::move(question),
                                     then = std::move(then)](
                                        std::shared_ptr<Pdfium::IDocument>& document) {
        // The fallback stands when there is no document, the page is past the end or the test
        // throws, so `then` is still posted.
        QVariant answer = question.fallback;
        try {
            if (document && question.page < document->GetPageCount())
                answer =
                    question.test(*document->GetPage(static_cast<std::uint32_t>(question.page)));
        } catch (const std::exception& error) {
            LOG(WARNING) << "Hit test on page " << question.page << " failed: " << error.what();
        }
        relay->Post([then, answer] { then(answer); });
    });
    m_provider->ExecuteWithDocument(m_documentId, std::move(task));
}

// An answer found before a Forget() is not kept: the content it was found in may be gone.
void HoverProbe::onAnswer(int kind, const Question& question, const QVariant& answer, int epoch) {
    Slot& slot = m_slots[kind];
    slot.testing = false;
    if (epoch == m_epoch) {
        slot.last = question;
        slot.answer = answer;
    }
    // After a Forget() the waiting point is tested even if it equals the one just answered,
    // because that answer was dropped.
    if (slot.next && (epoch != m_epoch || !(*slot.next == question))) submit(kind, *slot.next);
    slot.next.reset();
    emit answered();
}

}  // namespace Kestrix::PDF

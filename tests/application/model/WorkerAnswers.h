#pragma once

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "model/DocumentWriter.h"
#include "model/ObjectLifting.h"
#include "model/ObjectWriting.h"
#include "model/PageOperations.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF::Testing {

// Lets the GUI thread run until the worker has delivered every page's information.
inline bool pageInfosArrived(PagesModel& model) {
    const auto& infos = model.GetPageTechData().GetPagesInfo();
    return QTest::qWaitFor(
        [&] { return std::all_of(infos.begin(), infos.end(), &PagesModel::PageTechData::IsKnown); },
        10000);
}

// Lets the GUI thread run until every page operation asked for so far has finished.
inline bool pageOperationsDone(PagesModel& model) {
    return QTest::qWaitFor([&] { return !model.Operations().IsChangingPages(); }, 20000);
}

// A pointer hit test as the view sees it once the worker has answered: asked, the worker's
// queued document tasks finished, the answer taken by the GUI thread, asked again.
template <class Ask>
auto answeredHitTest(IPDFProvider& bridge, std::int64_t documentId, Ask ask) {
    ask();
    IPDFProvider::DocumentTask barrier([](std::shared_ptr<Pdfium::IDocument>&) {});
    std::future<void> done = barrier.get_future();
    bridge.ExecuteWithDocument(documentId, std::move(barrier));
    done.wait();
    QCoreApplication::processEvents();
    return ask();
}

// Lets the worker finish the document tasks queued so far and the GUI thread take their answers.
inline void workerSettled(IPDFProvider& bridge, std::int64_t documentId) {
    IPDFProvider::DocumentTask barrier([](std::shared_ptr<Pdfium::IDocument>&) {});
    std::future<void> done = barrier.get_future();
    bridge.ExecuteWithDocument(documentId, std::move(barrier));
    done.wait();
    QCoreApplication::processEvents();
}

// The id a lifting at a view point answers once the worker has done it; -1 when nothing was
// lifted, -2 when no answer came.
inline int liftedAt(void (ObjectLifting::*lift)(int, double, double, ObjectLifting::Lifted),
                    PagesModel& model, int page, QPointF at) {
    auto id = std::make_shared<int>(-2);
    (model.Lifting().*lift)(page, at.x(), at.y(), [id](int answer) { *id = answer; });
    QTest::qWaitFor([&] { return *id != -2; }, 10000);
    return *id;
}
inline int liftImage(PagesModel& model, QPointF at, int page = 0) {
    return liftedAt(&ObjectLifting::LiftImageObject, model, page, at);
}
inline int liftText(PagesModel& model, QPointF at, int page = 0) {
    return liftedAt(&ObjectLifting::LiftTextObject, model, page, at);
}

// Keeps the bridge's worker on a task of the document until released (at the latest when it
// goes): what is asked meanwhile waits, as behind a long page.
class WorkerHold {
public:
    WorkerHold(IPDFProvider& bridge, std::int64_t documentId) {
        IPDFProvider::DocumentTask hold([gate = m_gate.get_future().share()](
                                            std::shared_ptr<Pdfium::IDocument>&) { gate.wait(); });
        bridge.ExecuteWithDocument(documentId, std::move(hold));
    }
    ~WorkerHold() { Release(); }
    WorkerHold(const WorkerHold&) = delete;
    WorkerHold& operator=(const WorkerHold&) = delete;
    void Release() {
        if (std::exchange(m_released, true)) return;
        m_gate.set_value();
    }

private:
    std::promise<void> m_gate;
    bool m_released = false;
};

// What a write answers once the worker has done it and the GUI thread has taken the answer;
// false when no answer came.
template <class Ask>
bool writeAnswered(Ask ask) {
    auto answer = std::make_shared<std::optional<bool>>();
    ask([answer](bool written) { *answer = written; });
    QTest::qWaitFor([&] { return answer->has_value(); }, 60000);
    return answer->value_or(false);
}
inline bool saved(PagesModel& model) {
    return writeAnswered([&](auto answer) { model.Writer().SaveDocument(answer); });
}
inline bool savedAs(PagesModel& model, const QString& path) {
    return writeAnswered([&](auto answer) { model.Writer().SaveDocumentAs(path, answer); });
}
inline bool copyWritten(PagesModel& model, const QString& path) {
    return writeAnswered([&](auto answer) { model.Writer().CreateTempDocument(path, answer); });
}
inline bool objectsWritten(PagesModel& model) {
    return writeAnswered([&](auto answer) { model.Objects().ApplyChangesThen(answer); });
}

}  // namespace Kestrix::PDF::Testing

#pragma once

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <future>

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

}  // namespace Kestrix::PDF::Testing

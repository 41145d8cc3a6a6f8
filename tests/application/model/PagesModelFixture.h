/*
 * Supplies a page model over a mocked provider, together with helpers that play the engine's
 * worker. SetUp installs default answers, a test may then override them or add expectations, and
 * MakeModel builds the model last because construction already calls the provider. The Deliver
 * helpers call the observer from another thread and return once the GUI thread has handled the
 * queued answer.
 */
#pragma once

#include <DocumentStateSettings.h>
#include <kestrix/ISettingsManager.h>

#include <QCoreApplication>
#include <map>
#include <thread>

#include "MemorySettings.h"
#include "MockPDFProvider.h"
#include "model/DocumentView.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF::Testing {

constexpr std::int64_t kDocumentId = 3;
// View units per point at 100 percent: 595 points become 793.33.
constexpr double kLinuxDpi = 4.0 / 3.0;

inline IPDFProvider::PageInfo a4Info() {
    return {Pdfium::IPage::Rotate0, Rect{0, 842, 595, 0}, Size{595, 842}};
}

// A page model over a mocked bridge; the engine worker is played by a std::thread.
class PagesModelTest : public ::testing::Test {
protected:
    // Leaves the model unbuilt, so that a test can still change the page count or expect the calls
    // made during construction.
    void SetUp() override {
        using ::testing::_;
        using ::testing::Return;
        ON_CALL(provider(), GetPageCount(kDocumentId)).WillByDefault(Return(3));
        ON_CALL(provider(), GetDocumentPath(kDocumentId))
            .WillByDefault(Return(ioPath("/docs/report.pdf")));
        ON_CALL(provider(), CloseDoument(_)).WillByDefault([](const std::int64_t&) {
            return ready();
        });
        ON_CALL(provider(), GetPageInfo(_, _))
            .WillByDefault([](const std::int64_t&, std::uint32_t) { return ready(a4Info()); });
    }

    void MakeModel() {
        // The tracker is a null pointer unless a test sets one. 162 and 116 shape the thumbnail
        // boxes that tests compare against.
        model = std::make_unique<PagesModel>(162, 116, kDocumentId, m_provider, settings, tracker);
        model->View().SetDotsPerInchMultiplier(kLinuxDpi);
    }

    ::testing::NiceMock<MockPDFProvider>& provider() { return *m_provider; }
    PagesModel::PageTechData& data() { return model->GetPageTechData(); }
    Page& page(int i) { return data().GetPages().at(static_cast<std::size_t>(i)); }
    UI::Preview& preview(int i) { return data().GetPreviews().at(static_cast<std::size_t>(i)); }

    // Delivers answers from another thread, as the bridge's worker does, then lets the GUI
    // thread apply them.
    template <class Answer>
    void FromWorker(Answer answer) {
        // Joining before returning keeps the references captured by the answer valid, and it means
        // the answer is already queued when events are processed.
        std::thread worker(answer);
        worker.join();
        QCoreApplication::processEvents();
    }

    void DeliverInfo(std::uint32_t index, const IPDFProvider::PageInfo& info,
                     std::int64_t documentId = kDocumentId) {
        FromWorker([&] {
            data().OnPageInfoExtracted(documentId, index, info.size, info.rotation, info.rect);
        });
    }

    void DeliverImage(std::uint32_t index, IPageInfoObserver::ViewType view, QSize size = {4, 4},
                      std::int64_t documentId = kDocumentId) {
        // A new QImage has undefined pixels, so it is filled before use.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::green);
        FromWorker([&] { data().OnPageImageRendered(documentId, index, view, image); });
    }

    std::shared_ptr<::testing::NiceMock<MockPDFProvider>> m_provider =
        std::make_shared<::testing::NiceMock<MockPDFProvider>>();
    std::shared_ptr<Settings::DocumentStateSettings> settings =
        std::make_shared<Settings::DocumentStateSettings>(std::make_shared<MemorySettings>());
    std::shared_ptr<Statistics::IFileOpenedTrackable> tracker;
    // Declared last and therefore destroyed first, while the fixture still holds the provider and
    // settings.
    std::unique_ptr<PagesModel> model;
};

}  // namespace Kestrix::PDF::Testing

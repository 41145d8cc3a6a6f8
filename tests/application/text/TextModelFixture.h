#pragma once

#include <documenthub/DocumentHub.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointF>
#include <QTemporaryDir>
#include <QThread>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "PagesModelFixture.h"
#include "PdfFixtures.h"
#include "WorkerAnswers.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF::Testing {

using Pdfium::Test::PageSpec;

// A page model over the real bridge and a PDF the test writes, shown at 100 % with one view
// pixel per point.
class TextModelTest : public ::testing::Test {
protected:
    void Open(const std::vector<PageSpec>& pages, const std::string& catalogExtra = "");
    std::string Path(const std::string& name) const;
    // Page space to the page item's view.
    QPointF ToView(int page, double x, double y) const;
    // The middle of a symbol's box in view coordinates, from the engine's page text.
    QPointF SymbolCentre(int page, int symbol) const;
    std::u16string PageText(int page) const;
    // Lets queued results reach the model until `done` or a minute has passed.
    template <class Condition>
    bool ProcessUntil(Condition done) {
        // processEvents returns as soon as the queue is empty, so the wait is measured in time.
        const QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return done();
    }
    // Hands the model the worker's answers to what it asked so far, and to what those answers
    // made it ask: a press asks whether a link lies there before it asks for the page's text.
    void AnswersArrived() {
        WorkerSettled();
        WorkerSettled();
    }
    // Lets the model take everything the worker did for it so far: the worker serves each kind
    // of request in the order asked, so a request of each kind the model asks, queued now, is
    // answered after those before it; the worker posted each answer as it stored it. Then what
    // it handed to the GUI thread, and what that handed on, is delivered.
    void WorkerSettled() {
        IPDFProvider::DocumentTask barrier([](std::shared_ptr<Pdfium::IDocument>&) {});
        std::future<void> done = barrier.get_future();
        m_hub->ExecuteWithDocument(m_id, std::move(barrier));
        m_hub->GetPageTextObject(m_id, 0).wait();
        m_hub->HandleLink(m_id, 0, -1, -1).wait();
        m_hub->GetPageInfo(m_id, 0).wait();
        done.wait();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    std::shared_ptr<DocumentHub> m_hub = std::make_shared<DocumentHub>();
    std::int64_t m_id = -1;
    int m_opened = 0;
    std::shared_ptr<Settings::DocumentStateSettings> m_settings =
        std::make_shared<Settings::DocumentStateSettings>(std::make_shared<MemorySettings>());
    std::unique_ptr<PagesModel> m_model;
};

// A line of Helvetica 24 text at (x, y) in page space.
std::string TextAt(double x, double y, const std::string& text);

}  // namespace Kestrix::PDF::Testing

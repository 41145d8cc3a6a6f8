#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <future>
#include <thread>

#include "HubFixture.h"
#include "docengine/PageRenderer.h"

namespace Folvex::Test {
namespace {

using DocumentPtr = std::shared_ptr<Kestrix::PDF::Pdfium::IDocument>;
using Kestrix::PDF::Pdfium::IPageRenderer;

template <class Future>
bool IsReady(const Future& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Whether a future was answered or dropped; never blocks for long.
template <class Future>
bool IsBrokenPromise(Future& future) {
    try {
        Get(future);
        return false;
    } catch (const std::future_error& error) {
        return error.code() == std::future_errc::broken_promise;
    }
}

class WorkerQueueTest : public HubTest {};

// Requests someone waits for go ahead of renders: of three images, a creation, a save and a
// document task queued together, the others are served before any image; so is a request made
// while they are served. The images follow, one per render step.
TEST_F(WorkerQueueTest, RequestsWaitedForAreServedBeforeRenders) {
    const std::int64_t id = NewDocument(3);
    HoldWorker(id);
    BridgeFuture<QImage> images[3];
    for (std::uint32_t page = 0; page < 3; ++page)
        images[page] = m_hub->GeneratePageImage(id, page, 8, 8);
    BridgeFuture<bool> saved = m_hub->SaveDocumentAs(id, PathOf("order.pdf"));
    BridgeFuture<IPDFProvider::OpenDocInfo> created = m_hub->CreateDocument();

    struct Seen {
        bool anyImage;
        bool saved;
        bool created;
    };
    const auto seeing = [&](std::shared_ptr<std::promise<Seen>> seen) {
        return [&, seen](DocumentPtr&) {
            seen->set_value({IsReady(images[0]) || IsReady(images[1]) || IsReady(images[2]),
                             IsReady(saved), IsReady(created)});
        };
    };
    auto first = std::make_shared<std::promise<Seen>>();
    auto second = std::make_shared<std::promise<Seen>>();
    std::future<Seen> firstSeen = first->get_future();
    std::future<Seen> secondSeen = second->get_future();
    IPDFProvider::DocumentTask task([&, first, second](DocumentPtr& document) {
        seeing(first)(document);
        m_hub->ExecuteWithDocument(id, IPDFProvider::DocumentTask(seeing(second)));
    });
    m_hub->ExecuteWithDocument(id, std::move(task));
    m_gate.Release();

    const Seen atFirst = Get(firstSeen);
    EXPECT_FALSE(atFirst.anyImage);
    EXPECT_TRUE(atFirst.created);  // opens come first in a round
    EXPECT_FALSE(atFirst.saved);   // saves after document tasks
    const Seen atSecond = Get(secondSeen);
    EXPECT_FALSE(atSecond.anyImage);
    EXPECT_TRUE(atSecond.saved);
    for (auto& image : images) EXPECT_FALSE(image.get().isNull());
    EXPECT_TRUE(saved.get());
    EXPECT_EQ(created.get().documentId, id + 1);
}

TEST_F(WorkerQueueTest, DocumentIdsCountOnlySuccessesAndSearchIdsAreIndependent) {
    EXPECT_EQ(Get(m_hub->CreateDocument()).documentId, 0);
    const IPDFProvider::OpenDocInfo failed = Get(m_hub->OpenDocument(PathOf("missing.pdf"), ""));
    EXPECT_EQ(failed.documentId, -1);
    EXPECT_FALSE(failed.passwordRequired);
    EXPECT_EQ(Get(m_hub->CreateDocument()).documentId, 1);
    EXPECT_EQ(m_hub->SearchInDocument(0, 0, u"x", nullptr), 0);
    EXPECT_EQ(m_hub->SearchInDocument(1, 0, u"x", nullptr), 1);
}

// A close is served with the other requests waited for, after those of its round and before
// any render: what of its document is still queued then is dropped.
TEST_F(WorkerQueueTest, ClosingDropsQueuedRequestsOfThatDocumentOnly) {
    const std::int64_t id = NewDocument(2);
    const std::int64_t other = NewDocument(1);
    HoldWorker(id);
    BridgeFuture<QImage> droppedImage = m_hub->GeneratePageImage(id, 0, 8, 8);
    BridgeFuture<IPDFProvider::PageInfo> servedInfo = m_hub->GetPageInfo(id, 0);
    BridgeFuture<void> servedRotation = m_hub->RotatePage(id, 0, IPDFProvider::RotateClockwise);
    BridgeFuture<void> droppedRotation = m_hub->RotatePage(id, 1, IPDFProvider::RotateClockwise);
    BridgeFuture<QImage> otherDocument = m_hub->GeneratePageImage(other, 0, 8, 8);
    BridgeFuture<void> closed = m_hub->CloseDoument(id);
    m_gate.Release();

    Get(closed);
    EXPECT_TRUE(IsBrokenPromise(droppedImage));
    EXPECT_EQ(Get(servedInfo).size.width, 595);
    EXPECT_NO_THROW(Get(servedRotation));
    EXPECT_TRUE(IsBrokenPromise(droppedRotation));
    EXPECT_FALSE(Get(otherDocument).isNull());
    EXPECT_EQ(m_hub->GetPageCount(id), -1);
    EXPECT_EQ(m_hub->GetPageCount(other), 1);
    // Requests made after the close are answered as for any id that is not open.
    EXPECT_TRUE(Get(m_hub->GeneratePageImage(id, 0, 8, 8)).isNull());
    EXPECT_EQ(Get(m_hub->GetPageInfo(id, 0)).size.width, 0);
}

// A close never overtakes a copy asked for before it, wherever the worker is in its round: here
// both come while the worker runs a document task in the save step, past the import step, so
// the close's step comes before the import's next turn.
TEST_F(WorkerQueueTest, ClosingASourceWaitsForTheCopyAskedForBeforeIt) {
    const std::int64_t source = NewDocument(1);
    const std::int64_t destination = NewDocument(1);
    std::promise<void> firstRunning, secondRunning, releaseFirst, releaseSecond;
    const auto holding = [](std::promise<void>& running, std::promise<void>& release) {
        return IPDFProvider::DocumentTask([running = &running, release = &release](DocumentPtr&) {
            running->set_value();
            release->get_future().wait();
        });
    };
    m_hub->ExecuteWithDocument(destination, holding(firstRunning, releaseFirst));
    firstRunning.get_future().wait();  // in the document-task step
    // Served ahead of the save queued after it, in the save step of this round.
    m_hub->ExecuteWithDocument(destination, holding(secondRunning, releaseSecond));
    auto saved = m_hub->SaveDocumentAs(destination, PathOf("held.pdf"));
    releaseFirst.set_value();
    secondRunning.get_future().wait();

    auto copied = m_hub->ImportAllPages(source, destination, 1);
    auto closed = m_hub->CloseDoument(source);
    releaseSecond.set_value();

    Get(closed);
    EXPECT_NO_THROW(Get(copied));
    EXPECT_EQ(m_hub->GetPageCount(destination), 2);
    EXPECT_EQ(m_hub->GetPageCount(source), -1);
    EXPECT_TRUE(Get(saved));
}

// A drawing waits behind the requests someone waits for, is stopped by one that comes while it
// draws and is drawn again once that one is served; a close drops one still queued.
TEST_F(WorkerQueueTest, DrawingsGiveWayToWaitedRequestsAndGoWithTheirDocument) {
    const std::int64_t id = NewDocument(1);
    const std::int64_t closing = NewDocument(1);
    HoldWorker(id);
    std::atomic<int> runs{0};
    std::promise<void> started;
    std::promise<bool> redrawnAfterInfo;
    // The worker reads the page information's future only once the test has handed it over.
    using InfoFuture = std::shared_ptr<const BridgeFuture<IPDFProvider::PageInfo>>;
    std::promise<InfoFuture> infoAsked;
    const std::shared_future<InfoFuture> info = infoAsked.get_future().share();
    std::shared_future<void> taskQueuedLater;
    m_hub->DrawWithDocument(id, [&](DocumentPtr& document, IPageRenderer& renderer) {
        EXPECT_TRUE(document);
        if (++runs == 1) {
            EXPECT_TRUE(IsReady(taskQueuedLater)) << "a waited request queued later goes first";
            started.set_value();
            while (!renderer.WasAborted()) std::this_thread::yield();
            return false;
        }
        redrawnAfterInfo.set_value(IsReady(*info.get()));
        return true;
    });
    std::atomic<bool> droppedRan{false};
    m_hub->DrawWithDocument(closing, [&](DocumentPtr&, IPageRenderer&) {
        droppedRan = true;
        return true;
    });
    BridgeFuture<void> closed = m_hub->CloseDoument(closing);
    IPDFProvider::DocumentTask later([](DocumentPtr&) {});
    taskQueuedLater = later.get_future().share();
    m_hub->ExecuteWithDocument(id, std::move(later));
    m_gate.Release();

    started.get_future().wait();
    infoAsked.set_value(
        std::make_shared<const BridgeFuture<IPDFProvider::PageInfo>>(m_hub->GetPageInfo(id, 0)));
    EXPECT_TRUE(Get(redrawnAfterInfo.get_future()));
    EXPECT_EQ(runs, 2);
    Get(closed);
    Barrier();
    EXPECT_FALSE(droppedRan);
}

TEST_F(WorkerQueueTest, DocumentTaskOfUnknownIdGetsNullDocument) {
    const std::int64_t id = NewDocument(1);
    for (const std::int64_t asked : {std::int64_t(-1), id + 5, id}) {
        IPDFProvider::DocumentTask task([](DocumentPtr& document) {
            if (!document) throw std::runtime_error("no document");
        });
        std::future<void> done = task.get_future();
        m_hub->ExecuteWithDocument(asked, std::move(task));
        if (asked == id)
            EXPECT_NO_THROW(Get(done));
        else
            EXPECT_THROW(Get(done), std::runtime_error) << asked;
    }
}

// Destroying the hub right after submissions never hangs: each request is served in the
// last pass or reports a broken promise, and the continuation of each has run once it is gone.
TEST_F(WorkerQueueTest, DestroyingTheHubAnswersOrDropsEveryRequest) {
    const std::int64_t id = NewDocument(1);
    std::vector<BridgeFuture<QImage>> images;
    std::atomic<int> continued{0};
    for (int i = 0; i < 20; ++i) {
        images.push_back(m_hub->GeneratePageImage(id, 0, 16, 16));
        m_hub->GeneratePageImage(id, 0, 16, 16).Then([&](BridgeFuture<QImage>) { ++continued; });
    }
    BridgeFuture<IPDFProvider::OpenDocInfo> created = m_hub->CreateDocument();
    m_hub.reset();
    EXPECT_EQ(continued, 20);
    for (auto& image : images) {
        try {
            EXPECT_FALSE(image.get().isNull());
        } catch (const std::future_error& error) {
            EXPECT_EQ(error.code(), std::future_errc::broken_promise);
        }
    }
    try {
        EXPECT_GE(created.get().documentId, 0);
    } catch (const std::future_error& error) {
        EXPECT_EQ(error.code(), std::future_errc::broken_promise);
    }
}

// Whether every thread of the process but this one waits (state S): with nothing asked of it, the
// hub's worker has fallen asleep, as have the other threads that are here.
bool OtherThreadsAsleep() {
    const QString self = QString::number(::syscall(SYS_gettid));
    for (const QString& task :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/self/task/" + task + "/stat");
        if (task == self || !stat.open(QIODevice::ReadOnly)) continue;  // or the thread ended
        const QByteArray line = stat.readAll();
        const int afterName = line.lastIndexOf(')') + 2;  // "pid (name) state ..."
        if (afterName < 2 || line.mid(afterName, 1) != "S") return false;
    }
    return true;
}

void WaitUntilOtherThreadsSleep() {
    while (!OtherThreadsAsleep()) std::this_thread::yield();
}

TEST_F(WorkerQueueTest, IdleHubWakesForASingleRequestAndStopsWhileAsleep) {
    const std::int64_t id = NewDocument(1);
    WaitUntilOtherThreadsSleep();
    EXPECT_EQ(m_hub->GetPageCount(id), 1);
    EXPECT_EQ(Get(m_hub->GeneratePageImage(id, 0, -1, -1)).width(), 595);
    WaitUntilOtherThreadsSleep();
    m_hub.reset();
    EXPECT_FALSE(DocumentHub::WorkerLeftRunning()) << "the sleeping worker did not stop";
}

}  // namespace
}  // namespace Folvex::Test

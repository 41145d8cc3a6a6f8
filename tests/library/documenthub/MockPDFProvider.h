/*
 * Stands in for the PDF provider in tests that need no engine or worker: gmock records the calls
 * and answers them as the test has set up. The two helpers wrap a result in a future that is
 * already answered, so code that waits on it goes on at once.
 */
#pragma once

#include <documenthub/IPDFProvider.h>
#include <gmock/gmock.h>

namespace Kestrix::PDF::Testing {

// A future that is ready at once.
template <class T>
BridgeFuture<T> ready(T value) {
    // The future's type follows the argument: ready(true) gives a BridgeFuture<bool>. A null text
    // object has to be passed as a typed shared_ptr, since a bare nullptr would give a future of
    // another type.
    return ReadyFuture(std::move(value));
}

inline BridgeFuture<void> ready() {
    return ReadyFuture();
}

// A call without an action gets gmock's default: false, 0 or a default-built future. Such a future
// is not valid and its get() throws, so a test whose code reads an answer must set one. A future
// is spent by get(), so an action that serves several calls should make a new one each time.
class MockPDFProvider : public IPDFProvider {
public:
    // The observer is only recorded as an argument; a test that wants notifications has to call it
    // itself.
    MOCK_METHOD(void, RegisterEventHandler, (IPageInfoObserver*), (override));
    MOCK_METHOD(void, UnregisterEventHandler, (IPageInfoObserver*), (override));
    MOCK_METHOD(BridgeFuture<OpenDocInfo>, CreateDocument, (), (override));
    MOCK_METHOD(BridgeFuture<OpenDocInfo>, OpenDocument, (const ioPath&, const std::string&),
                (override));
    MOCK_METHOD(void, SetCallbackOnFormChange, (const std::int64_t&, const FormChangeCallback&),
                (override));
    MOCK_METHOD(int, GetPageCount, (const std::int64_t&), (override));
    MOCK_METHOD(void, GetPageInfoAsync, (const std::int64_t&, std::uint32_t, ViewType), (override));
    MOCK_METHOD(BridgeFuture<PageInfo>, GetPageInfo, (const std::int64_t&, std::uint32_t),
                (override));
    MOCK_METHOD(void, GeneratePageImageAsync,
                (const std::int64_t&, std::uint32_t, int, int, ViewType), (override));
    MOCK_METHOD(void, CancelAsyncTasks, (const std::int64_t&, std::uint32_t, ViewType), (override));
    MOCK_METHOD(BridgeFuture<QImage>, GeneratePageImage,
                (const std::int64_t&, std::uint32_t, int, int), (override));
    // The two overloads differ in their number of arguments, so an expectation picks one by giving
    // four or five matchers.
    MOCK_METHOD(BridgeFuture<QImage>, GeneratePageImage,
                (const std::int64_t&, std::uint32_t, int, int, ViewType), (override));
    MOCK_METHOD(BridgeFuture<Rect>, GetPageObjectBounds,
                (const std::int64_t&, std::uint32_t, int, int, int), (override));
    MOCK_METHOD(BridgeFuture<LiftedObjectInfo>, LiftObject,
                (const std::int64_t&, std::uint32_t, double, double, int), (override));
    MOCK_METHOD(BridgeFuture<std::shared_ptr<Pdfium::ITextObject>>, GetPageTextObject,
                (const std::int64_t&, std::uint32_t), (override));
    MOCK_METHOD(BridgeFuture<void>, RotatePage, (const std::int64_t&, std::uint32_t, PageRotation),
                (override));
    // The task does not run by itself: an action has to invoke it if the code under test relies on
    // its effects.
    MOCK_METHOD(void, ExecuteWithDocument, (const std::int64_t&, DocumentTask&&), (override));
    MOCK_METHOD(void, DrawWithDocument, (const std::int64_t&, DrawingTask), (override));
    MOCK_METHOD(BridgeFuture<void>, MovePages,
                (const std::int64_t&, const PageList&, std::uint32_t), (override));
    MOCK_METHOD(BridgeFuture<void>, ImportPages,
                (const std::int64_t&, const std::int64_t&, const PageList&, int), (override));
    MOCK_METHOD(BridgeFuture<void>, ImportAllPages, (const std::int64_t&, const std::int64_t&, int),
                (override));
    MOCK_METHOD(BridgeFuture<bool>, SaveDocument, (const std::int64_t&), (override));
    MOCK_METHOD(BridgeFuture<bool>, SaveDocumentAs, (const std::int64_t&, const ioPath&),
                (override));
    MOCK_METHOD(BridgeFuture<bool>, ExportPagesTo,
                (const std::int64_t&, const PageList&, const ioPath&), (override));
    MOCK_METHOD(BridgeFuture<bool>, IsInsideLinkArea,
                (const std::int64_t&, std::uint32_t, int, int), (override));
    MOCK_METHOD(BridgeFuture<void>, DeletePages, (const std::int64_t&, const PageList&),
                (override));
    MOCK_METHOD(BridgeFuture<void>, AddBlankPage, (const std::int64_t&, std::uint32_t, int, int),
                (override));
    MOCK_METHOD(ioPath, GetDocumentPath, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsProtected, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsEditContentProtected, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsEditPagesProtected, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsExtractingPagesProtected, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsCopyTextAndGraphicsProtected, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsPrintProtected, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsPrintLowResolution, (const std::int64_t&), (override));
    MOCK_METHOD(BridgeFuture<DestinationLinkInfo>, HandleLink,
                (const std::int64_t&, std::uint32_t, int, int), (override));
    // The search callback is not called unless an action does so, and the default search id is 0.
    MOCK_METHOD(std::int64_t, SearchInDocument,
                (const std::int64_t&, std::uint32_t, const std::u16string&, const SearchCallback&),
                (override));
    MOCK_METHOD(void, StopSearch, (const std::int64_t&), (override));
    // The spelling has to match the interface, as override refuses a method that overrides
    // nothing.
    MOCK_METHOD(BridgeFuture<void>, CloseDoument, (const std::int64_t&), (override));
};

}  // namespace Kestrix::PDF::Testing

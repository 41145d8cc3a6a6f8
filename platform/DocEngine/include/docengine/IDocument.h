#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docengine/IBitmap.h"
#include "docengine/IPage.h"
#include "docengine/IStyledTextObject.h"
#include "kestrix/ioPath.h"

namespace Kestrix::PDF::Pdfium {

// An engine document. Every operation runs on the thread that initialised the engine, except
// the queries marked "any thread", which read values kept up to date by the engine thread.
class IDocument {
public:
    virtual ~IDocument() = default;

    // Writes the document to `path` through a temporary file in the same folder; the target is
    // replaced only by a complete file. A digitally signed document is written as an update
    // appended to the bytes it was read from, so that its signatures stay valid; where that
    // cannot be (pages were removed, the file had to be repaired, a copy without its encryption)
    // it throws Kestrix::Exception (ErrorCode::SignaturesWouldBreak) until
    // AllowBreakingSignatures(). Any other document is written whole, without what nothing
    // refers to any more. Throws Kestrix::Exception (ErrorCode::Write) when the file cannot be
    // written, (ErrorCode::DiskFull) when the disk had no room for it and
    // (ErrorCode::FileChanged) when another program changed it; the file is then as it was.
    virtual void Save(const ioPath& path, std::uint32_t flags) = 0;
    // From now on saves write the whole document even where that invalidates its signatures.
    virtual void AllowBreakingSignatures() = 0;
    virtual void SetPath(const ioPath& path) = 0;  // any thread
    virtual ioPath GetPath() const = 0;            // any thread
    virtual int GetPageCount() const = 0;          // any thread

    // Permissions; true means that use is restricted. Any thread.
    virtual bool IsProtected() const = 0;
    virtual bool IsEditContentProtected() const = 0;
    virtual bool IsEditPagesProtected() const = 0;
    virtual bool IsExtractingPagesProtected() const = 0;
    virtual bool IsCopyTextAndGraphicsProtected() const = 0;
    virtual bool IsPrintProtected() const = 0;
    virtual bool IsPrintLowResolution() const = 0;

    // Throws Kestrix::Exception (ErrorCode::Page) for an index outside the document.
    virtual std::shared_ptr<IPage> GetPage(std::uint32_t index) = 0;
    virtual std::shared_ptr<IPage> InsertBlankPage(std::uint32_t index, double width,
                                                   double height) = 0;
    // A page of the given size in points that shows the bitmap over its whole area.
    virtual std::shared_ptr<IPage> InsertImagePage(std::uint32_t index, double width, double height,
                                                   const std::shared_ptr<IBitmap>& bitmap) = 0;
    virtual void DeletePage(std::uint32_t index) = 0;
    // Moves the pages listed ascending without repeats so that they start at `insertionIndex` of
    // the document without them. The same page objects move, so links and bookmarks that point
    // at them stay valid. Throws Kestrix::Exception (ErrorCode::Argument) for a bad list or index.
    virtual void MovePages(const std::vector<std::uint32_t>& sortedPages,
                           std::uint32_t insertionIndex) = 0;

    // Writes pending page-object and form changes into the document; harmless at any time.
    virtual void FlushChanges() = 0;
    // Forgets what the engine caches of one page (text, object index); harmless at any time.
    virtual void ResetPageCache(std::uint32_t index) = 0;
    // Lets go of what the engine parsed from the file and can parse again (an unchanged
    // document's objects); harmless at any time between requests on the engine thread.
    virtual void ReleaseParsedObjects() = 0;

    // Called on the engine thread after a form field's value changed; replaces the previous one.
    virtual void SetCallbackOnFormChange(std::function<void()> callback) = 0;

    // family: UTF-8 without spaces ("TimesNewRoman"); style: "", "Bold", "Italic", "BoldItalic".
    virtual std::unique_ptr<IStyledTextObject> CreateStyledTextObject(const std::u16string& text,
                                                                      const std::string& family,
                                                                      const std::string& style,
                                                                      float size,
                                                                      const RGBAColor& color) = 0;
};

}  // namespace Kestrix::PDF::Pdfium

#pragma once

namespace Kestrix::PDF::Pdfium {

// A page object that can be hidden under a metadata id and shown again by the page's undo.
class IRedoableObject {
public:
    virtual ~IRedoableObject() = default;
    virtual void Hide(int metadataId) = 0;
    // Gives an object that is about to be inserted the id under which it was lifted.
    virtual void SetId(int metadataId) = 0;
    // The id under which the object is hidden; -1 while it is visible.
    virtual int GetHiddenId() const = 0;
};

}  // namespace Kestrix::PDF::Pdfium

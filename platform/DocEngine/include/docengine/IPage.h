#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docengine/IAnnotation.h"
#include "docengine/IBitmap.h"
#include "docengine/IImageObject.h"
#include "docengine/IPageObject.h"
#include "docengine/IStyledTextObject.h"
#include "docengine/ITextObject.h"
#include "docengine/LiftedObject.h"
#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

// One page of an open document. Used on the engine thread only; coordinates are page space.
class IPage {
public:
    // Quarter turns clockwise.
    enum Rotation : std::int32_t { Rotate0 = 0, Rotate90 = 1, Rotate180 = 2, Rotate270 = 3 };

    // Form-field kinds of FormFieldTypeAt.
    enum FieldType : int {
        NoField = -1,
        UnknownField = 0,
        PushButton = 1,
        CheckBox = 2,
        RadioButton = 3,
        ComboBox = 4,
        ListBox = 5,
        TextField = 6,
        XfaField = 7
    };

    // Virtual-key codes the form operations act on.
    enum Key : int {
        KeyBackspace = 0x08,
        KeyTab = 0x09,
        KeyReturn = 0x0D,
        KeyEscape = 0x1B,
        KeySpace = 0x20,
        KeyEnd = 0x23,
        KeyHome = 0x24,
        KeyLeft = 0x25,
        KeyUp = 0x26,
        KeyRight = 0x27,
        KeyDown = 0x28,
        KeyDelete = 0x2E
    };

    // Key modifier bits of the form operations.
    enum KeyFlag : int { Shift = 1, Control = 2, Alt = 4, Meta = 8, Keypad = 16, AutoRepeat = 32 };

    virtual ~IPage() = default;

    // Width and height in points as the page is shown, i.e. after its rotation.
    virtual Size GetSize() const = 0;
    // The visible box (crop box within the media box) in unrotated page space.
    virtual Rect GetBox() const = 0;
    virtual Rotation GetRotation() const = 0;
    virtual void SetRotation(Rotation rotation) = 0;

    // Page text and annotations.
    virtual std::shared_ptr<ITextObject> GetTextObject() = 0;
    // All annotations in file order.
    virtual std::vector<std::shared_ptr<IAnnotation>> GetAnnotations() = 0;
    // The annotations of one subtype (IAnnotation::Subtype) in file order.
    virtual std::vector<std::shared_ptr<IAnnotation>> GetAnnotations(int subtype) = 0;

    // Page objects. Indexes stay valid until the page's content changes other than by hiding.
    // A page that draws too many objects offers none: the object tests find nothing there, and
    // GetObjectIndexesAt and GetImageObjectAt throw Kestrix::Exception (ErrorCode::Unsupported).
    virtual std::vector<int> GetObjectIndexesAt(double x, double y, int type) = 0;
    virtual std::unique_ptr<IPageObject> GetObject(int index) = 0;
    virtual std::optional<Rect> GetObjectBoxAt(double x, double y, int type) = 0;
    virtual std::unique_ptr<IImageObject> GetImageObjectAt(double x, double y) = 0;
    virtual bool HasObjectAt(double x, double y, int type) = 0;
    // Hides the objects at the indexes under the metadata id in one step, as the objects'
    // own Hide would one by one: all of them, or none when any cannot be hidden (then
    // Kestrix::Exception is thrown and the page stays as it was). UndoLastHiding shows them
    // all again.
    virtual void HideObjects(const std::vector<int>& indexes, int metadataId) = 0;
    // A click's lifting in one step: what a click at the point reaches of the type (Text: the
    // run of the topmost text; Image: the topmost picture) is read and hidden under the
    // metadata id. Nothing when nothing of the type is reached there. When the page refuses
    // (too many objects, content it cannot rewrite) or the picture cannot be decoded,
    // Kestrix::Exception is thrown and the page stays as it was.
    virtual std::optional<LiftedObject> LiftObjectAt(double x, double y, int type,
                                                     int metadataId) = 0;
    // A picture lifted under the metadata id and written back with the pixels it was lifted with
    // is drawn by the image it was drawn with before; other pictures are added to the document.
    virtual void InsertImageObject(const IBitmap& bitmap, const TransformMatrix& matrix,
                                   int metadataId) = 0;
    virtual void InsertStyledTextObject(std::unique_ptr<IStyledTextObject> object,
                                        const TransformMatrix& matrix) = 0;
    // Writes changed objects into the page's content.
    virtual void CommitChanges() = 0;
    // Shows again what the page's most recent hiding hid; the hidings before it are final.
    virtual void UndoLastHiding() = 0;

    // Form filling. Keys are virtual-key codes; flags are KeyFlag bits.
    virtual int FormFieldTypeAt(double x, double y) = 0;
    virtual bool FocusFormFieldAt(double x, double y) = 0;
    virtual bool FormFieldOnChar(char16_t character, int flags) = 0;
    virtual bool FormFieldOnKeyUp(int key, int flags) = 0;
    virtual bool FormFieldOnKeyDown(int key, int flags) = 0;
    virtual std::u16string GetFormFieldSelectedText() = 0;
    virtual void ReplaceFormFieldSelection(const std::u16string& text) = 0;
};

}  // namespace Kestrix::PDF::Pdfium

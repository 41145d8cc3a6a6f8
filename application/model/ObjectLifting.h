#pragma once

#include <documenthub/IPDFProvider.h>

#include <QJSValue>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace Kestrix::PDF {

class DocumentContext;
class ObjectWriting;
class PageObject;

// Lifting the image or text under a point of a page out of its content into an editable page
// object (the source is hidden in the engine document until the object is written back), and
// the pointer's tests for such objects. The engine work runs on the worker; the GUI thread never
// waits for it.
class ObjectLifting : public QObject {
    Q_OBJECT
public:
    // Lifted objects join the page's objects, whose pending writes go first.
    ObjectLifting(DocumentContext& context, ObjectWriting& objects);

    // Lifting the image or text at a view point of a page: `lifted` gets the new object's id,
    // or -1 when there was nothing to lift or it could not be lifted, on the GUI thread.
    using Lifted = std::function<void(int id)>;
    void LiftImageObject(int index, double x, double y, Lifted lifted);
    void LiftTextObject(int index, double x, double y, Lifted lifted);
    // For QML: `then` is called with the id.
    void parseImageObject(int index, double x, double y, QJSValue then);
    void parseTextObject(int index, double x, double y, QJSValue then);
    void cancelParseObject(int index);
    QRectF getObjectRect(int pageIndex, double x, double y, int objectType);
    bool isInsideObject(int index, double x, double y, int objectType);
    // For a press: `then` is called with whether an object of the type is at the point, at once
    // or once the worker has looked.
    void testObjectAt(int index, double x, double y, int objectType, QJSValue then);

signals:
    void unknownError();
    // The engine refused to lift an object, for a reason the user can act on.
    void editRefused(const QString& reason);
    void setFont(QString fontName, bool isBold, bool isItalic, double fontSizeF);

private:
    // One bridge request finds, reads and hides the object; what is pending is written first.
    void liftAt(int index, double x, double y, int objectType, Lifted lifted);
    int appendLifted(int index, const IPDFProvider::LiftedObjectInfo& lifted);

    DocumentContext& m_context;
    ObjectWriting& m_objects;
    // The last lifting, and the changed flag before it: cancelling it while it is the last edit
    // gives the flag back.
    struct LastLift {
        std::weak_ptr<PageObject> object;
        bool changedBefore = false;
        std::uint64_t changesMarked = 0;
    };
    LastLift m_lastLift;
};

}  // namespace Kestrix::PDF

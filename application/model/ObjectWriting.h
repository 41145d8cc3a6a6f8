#pragma once

#include <docengine/Records.h>

#include <QColor>
#include <QImage>
#include <QMatrix>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "model/ImagePageObject.h"
#include "model/PageObject.h"

namespace Kestrix::PDF {

class DocumentContext;

// Page objects the user adds (pictures, text, pasted objects) and the writing of every object
// with pending changes into the engine document. The engine work of writing runs on the worker;
// the GUI thread never waits for it: a save goes on once told that every write is done.
class ObjectWriting : public QObject {
    Q_OBJECT
public:
    explicit ObjectWriting(DocumentContext& context);
    ~ObjectWriting() override;

    // Writes every object with pending changes into the engine document; each counts as
    // written once its write is done. A failed write is reported then (unknownError).
    void ApplyChanges();
    // The same; once every write queued so far is done, `done` learns on this thread whether
    // all of them succeeded (a failure is reported already).
    void ApplyChangesThen(std::function<void(bool allWritten)> done);
    void RemoveEmptyTextObjects();
    int AddImage(int pageIndex, const QUrl& url, double dx, double dy);
    int AddText(int pageIndex, const QString& text, const QString& fontFamily,
                const QString& fontStyle, double fontSize, const QColor& fontColor, double dx,
                double dy);
    void CopyObjectToClipboard(int pageIndex, int pageObjectIndex);
    int PasteObjectFromClipboard(int pageIndex, double x, double y, bool isHotkeySource);

    // (x, y): the view point of the image's centre.
    int AddImageToPage(QImage image, int pageIndex, double x, double y);
    int AddImageObjectToPage(int pageIndex, std::unique_ptr<ImagePageObject> object);
    int AddImageObjectToPage(int pageIndex, QImage&& image, QMatrix&& base,
                             PageObject::State state);
    int AddStyledTextObjectToPage(int pageIndex, QMatrix&& base, const QString& text,
                                  const QString& family, const QString& style, double size,
                                  const QColor& color, PageObject::State state);
    static QSize CalculateImageDefaultSize(const QImage& image, const Pdfium::Rect& pageRect);
    // Adds the object to the page's overlays; its id there.
    int AppendObject(int pageIndex, std::shared_ptr<PageObject> object);

signals:
    void unknownError();
    void unsupportedFormatError(QString filePath, QString description);

private:
    using WritesDone = std::function<void(bool allWritten)>;
    // Queues the write of every object with changes not being written already; `done`, when
    // given, hears once every write queued so far has finished.
    void writeChanges(WritesDone done);
    void writeChangesNow(WritesDone done);
    struct PendingWrite;
    // What a write done on the worker changes on the GUI thread.
    void finishWrite(const PageObject* object);
    // Once a round of writes is done: every page is refreshed and a failure reported once.
    void finishWrites();

    DocumentContext& m_context;
    std::map<const PageObject*, std::shared_ptr<PendingWrite>> m_writes;  // queued, unfinished
    std::uint64_t m_writesQueued = 0;
    bool m_writeFailed = false;        // a failed write not reported yet
    std::uint64_t m_failedWrites = 0;  // ever, so that a waiting caller sees failures since
};

}  // namespace Kestrix::PDF

#pragma once

#include <QMatrix>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/TransformationsCollector.h"

namespace Kestrix::PDF::Pdfium {
class IDocument;
}

namespace Kestrix::PDF {

// One editable thing on a page: a highlight layer, or an image or text run lifted from the
// document or added by the user. Its placement (`base`) maps the object's own space into page
// space; the user's pending transformation is composed onto it by GetTransform.
// Made and changed on the GUI thread. The engine worker never touches it: a write runs there as
// a step that carries a copy of what it writes (PrepareWrite), and its outcome comes back to the
// GUI thread (FinishWrite). SaveToPage does both at once on whatever thread calls it.
class PageObject : public QObject {
    Q_OBJECT
public:
    enum State : std::int32_t { Written = 0, New = 1, Parsed = 2, Removed = 3 };
    enum Type : std::int32_t { None = 0, Image = 1, SelectionLayer = 2, Text = 3, SearchLayer = 5 };

    PageObject(QMatrix base, State initialState);

    virtual Type GetObjectType() const { return None; }
    virtual bool HasAnyChanges() const = 0;
    // Writes the object into the page; true on success and when there was nothing to write.
    virtual bool SaveToPage(const std::shared_ptr<Pdfium::IDocument>& document,
                            unsigned pageIndex) = 0;

    // Writes a copy of the object as it is now into a page; true on success.
    using WriteStep =
        std::function<bool(const std::shared_ptr<Pdfium::IDocument>& document, unsigned pageIndex)>;
    // The object's next write, for the engine worker to run; empty when there is nothing to write.
    virtual WriteStep PrepareWrite() const { return {}; }
    // What a successful write changes in the object: it counts as written.
    virtual void FinishWrite() {}

    bool GetDirtyFlag() const { return m_dirty; }
    void SetDirtyFlag(bool dirty) { m_dirty = dirty; }

    void Rotate(double degrees) { m_transformations.Rotate(degrees); }
    void Scale(double sx, double sy) { m_transformations.Scale(sx, sy); }
    void Translate(double dx, double dy) { m_transformations.Translate(dx, dy); }

    // Ids stay stable for the life of the page, so a removed object only records the fact.
    void Remove() { m_history.push_back(Removed); }

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }

    // Replaces the placement and drops the pending transformation; the history stays.
    void SetTransform(const QMatrix& base);
    QMatrix GetTransform() const;
    State GetState() const { return m_history.back(); }

signals:
    void objectChanged();

protected:
    void AppendState(State state) { m_history.push_back(state); }
    // SaveToPage from the two steps: the page must exist even when there is nothing to write.
    bool WriteNow(const std::shared_ptr<Pdfium::IDocument>& document, unsigned pageIndex);

private:
    bool m_dirty = true;
    int m_id = -1;
    QMatrix m_base;
    TransformationsCollector m_transformations;
    std::vector<State> m_history;
};

}  // namespace Kestrix::PDF

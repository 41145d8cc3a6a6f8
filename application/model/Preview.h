#pragma once

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <functional>
#include <memory>

#include "model/StorageWithNotify.h"

namespace Kestrix::PDF::UI {

// A copyable handle on one page's thumbnail. Several thumbnail items may show one page, so the
// thumbnail stays active from the first Activate to the last Deactivate.
// Handles live on the GUI thread.
class Preview : public QObject {
    Q_OBJECT
public:
    using IndexCallback = std::function<void(int)>;

    Preview();
    Preview(const int& index, IndexCallback renderRequest, IndexCallback release);
    Preview(const Preview& other);
    Preview& operator=(const Preview& other);
    ~Preview() override;

    void SetPageIndex(const int& index);
    int GetPageIndex() const;

    void SetSize(const QSize& size);
    QSize GetSize() const;

    // A non-null image for a thumbnail nobody shows is dropped.
    void SetImage(const QImage& image);
    QImage GetImage() const;
    void MarkImageAsInvalid();
    bool IsImageValid() const;

    void Activate();
    void Deactivate();
    // Some item shows the thumbnail.
    bool IsShown() const;
    // No other handle shares this one's data.
    bool IsSoleHandle() const { return m_holder.use_count() == 1; }
    // Forgets the index and callbacks; image and size stay.
    void ResetData();

    bool operator==(const Preview& other) const { return m_holder == other.m_holder; }
    bool operator!=(const Preview& other) const { return !(*this == other); }

signals:
    void PreviewImageChanged();
    void SizeChanged();

private:
    struct DataHolder;

    void connectHolder();
    void requestRender() const;

    std::shared_ptr<DataHolder> m_holder;
};

}  // namespace Kestrix::PDF::UI

Q_DECLARE_METATYPE(Kestrix::PDF::UI::Preview)

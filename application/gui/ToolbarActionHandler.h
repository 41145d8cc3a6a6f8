#pragma once

#include <QObject>

namespace Kestrix::PDF {

// Published to QML as "toolbarHandler": the zoom control reports the zoom it shows.
class ToolbarActionHandler : public QObject {
    Q_OBJECT
public:
    explicit ToolbarActionHandler(QObject* parent = nullptr);

    // Called with the zoom in percent whenever it changes and when a document view opens.
    Q_INVOKABLE void onContentZoomChanged(int value);

signals:
    void ContentScaleChanged(int value);
};

}  // namespace Kestrix::PDF

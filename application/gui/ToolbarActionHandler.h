#pragma once

#include <QObject>
#include <QUrl>

namespace Kestrix::PDF {

// Published to QML as "toolbarHandler": the zoom control of a tab reports the zoom it shows,
// with the tab's document, so the zoom reaches that document whichever tab is current then.
class ToolbarActionHandler : public QObject {
    Q_OBJECT
public:
    explicit ToolbarActionHandler(QObject* parent = nullptr);

    // Called with the zoom in percent whenever it changes and when a document view opens; an
    // empty document means the current one.
    Q_INVOKABLE void onContentZoomChanged(int value, const QUrl& document = QUrl());

signals:
    void ContentScaleChanged(int value, const QUrl& document);
};

}  // namespace Kestrix::PDF

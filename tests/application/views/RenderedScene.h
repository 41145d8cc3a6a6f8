// A black window of 400 x 300 whose items the software scene graph draws on request: the
// offscreen platform cannot grab a shown window.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>

struct RenderedScene {
    QQuickRenderControl control;
    QQuickWindow window{&control};

    RenderedScene() {
        window.resize(400, 300);
        window.contentItem()->setSize(QSizeF(400, 300));
        window.setColor(Qt::black);
        control.initialize(nullptr);
    }
    QQuickItem* root() { return window.contentItem(); }
    QImage shot() {
        QCoreApplication::processEvents();
        control.polishItems();
        control.sync();
        return control.grab();
    }
};

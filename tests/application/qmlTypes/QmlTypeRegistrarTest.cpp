#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <functional>

#include "QmlTypeRegistrar.h"

using Kestrix::PDF::QML::QmlTypeRegistrar;

namespace {

struct Registration {
    QString name, uri;
    int major, minor;
    bool operator==(const Registration& o) const {
        return name == o.name && uri == o.uri && major == o.major && minor == o.minor;
    }
};

// The registrar is one per process, so its rules are checked in one test, in the order a
// program meets them.
TEST(QmlTypeRegistrar, RegistersQueuedEntriesInOrderWithTheirOwnOrDefaultValues) {
    QmlTypeRegistrar& registrar = QmlTypeRegistrar::GetInstance();
    std::vector<Registration> done;
    auto recorder = [&done](const char* name) {
        return [&done, name](const QString& uri, int major, int minor) {
            done.push_back({name, uri, major, minor});
        };
    };
    QmlTypeRegistrar::Helper(recorder("plain"));
    QmlTypeRegistrar::Helper(recorder("own uri")).SetUri("own.module");
    QmlTypeRegistrar::Helper(recorder("own version")).SetVersion(2, 3);
    {
        QmlTypeRegistrar::Helper kept(recorder("moved"));
        QmlTypeRegistrar::Helper taker(std::move(kept));
    }  // queued once, by the Helper that holds it
    registrar.SetDefaultUri("kestrix.folvex");
    registrar.RegisterAll();

    const std::vector<Registration> expected = {
        {"plain", "kestrix.folvex", 1, 0},
        {"own uri", "own.module", 1, 0},
        {"own version", "kestrix.folvex", 2, 3},
        {"moved", "kestrix.folvex", 1, 0},
    };
    EXPECT_EQ(done, expected);

    // The program's own items were queued while it loaded, each under its own module.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick 2.15\nimport kestrix.qmlitems 1.0\n"
        "Item { DashedBorderRect {} TransparentMouseArea {} }",
        QUrl());
    std::unique_ptr<QObject> root(component.create());
    EXPECT_TRUE(root) << component.errorString().toStdString();

    // An entry without a registration function stops RegisterAll with the standard error.
    QmlTypeRegistrar::Helper(QmlTypeRegistrar::RegisterFunction());
    EXPECT_THROW(registrar.RegisterAll(), std::bad_function_call);
}

}  // namespace

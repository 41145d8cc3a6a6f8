/*
 * Checks SettingsController as the single access point to the settings objects. Its switches go
 * straight to the product store and the hint counter to the general one, both without a cache,
 * while document positions wait until their last holder is gone. The last test creates the
 * settings types from QML, which works only after they have been registered.
 */
#include <DocumentStateSettings.h>
#include <FoldersSettings.h>
#include <MainWindowSettings.h>
#include <QmlTypeRegistrar.h>
#include <SettingsController.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include "AppFixture.h"

using Kestrix::PDF::Settings::SettingsController;

namespace {

using SettingsControllerTest = AppFixture;

TEST_F(SettingsControllerTest, SwitchesReadAndWriteTheProductStore) {
    SettingsController controller;
    EXPECT_TRUE(controller.autoUpdate());
    EXPECT_TRUE(controller.sendStatistics());
    QSignalSpy updates(&controller, &SettingsController::autoUpdateChanged);
    QSignalSpy statistics(&controller, &SettingsController::sendStatisticsChanged);
    // Setting by name goes through the meta-object, as QML does. If autoUpdate were no declared
    // property, Qt would only add a dynamic one and the store would keep its value.
    controller.setProperty("autoUpdate", false);
    controller.setProperty("sendStatistics", false);
    EXPECT_FALSE(Product()->GetBool("autoUpdate", true));
    EXPECT_FALSE(Product()->GetBool("sendStatistics", true));
    ASSERT_EQ(updates.count(), 1);
    // The signal carries the new value as its first argument.
    EXPECT_EQ(updates.at(0).at(0).toBool(), false);
    EXPECT_EQ(statistics.count(), 1);
    // Changes the store behind the controller's back, so a cached false would show up in the next
    // check.
    Product()->SetBool("autoUpdate", true);
    EXPECT_TRUE(controller.autoUpdate()) << "no caching";
}

TEST_F(SettingsControllerTest, HintCounterDefaultsToThreeAndIsStoredAtOnce) {
    SettingsController controller;
    EXPECT_EQ(controller.getHintsCountLeft(), 3);
    controller.setHintsCountLeft(2);
    EXPECT_EQ(General()->GetInt("showHintsCountLeft", 0), 2);
}

TEST_F(SettingsControllerTest, PerDocumentStateIsWrittenWhenItsLastHolderGoes) {
    std::shared_ptr<Kestrix::PDF::Settings::DocumentStateSettings> heldByModel;
    {
        SettingsController controller;
        heldByModel = controller.GetDocumentStateSettings();
        EXPECT_EQ(heldByModel, controller.GetDocumentStateSettings());
        heldByModel->SaveDocumentPosition(Kestrix::ioPath("/doc.pdf"), 9);
    }
    // The controller is already destroyed here, but heldByModel still shares the state, so nothing
    // has been written. The reset below drops the last reference and triggers the write.
    EXPECT_TRUE(General()->GetBytes("LastOpenedPages", {}).empty());
    heldByModel.reset();
    EXPECT_FALSE(General()->GetBytes("LastOpenedPages", {}).empty());
}

TEST_F(SettingsControllerTest, ChildrenAreOwnedByTheControllerNotByQml) {
    SettingsController controller;
    // The QML engine may delete a parentless object that an invokable method returns to it; a
    // parent keeps ownership in C++.
    EXPECT_EQ(controller.getMainWindowSettings()->parent(), &controller);
    EXPECT_EQ(controller.getFoldersSettings()->parent(), &controller);
    EXPECT_NE(controller.getDocumentsHistory(), nullptr);
    EXPECT_NE(controller.getGeneralApplicationSettings(), nullptr);
}

TEST_F(SettingsControllerTest, SettingsTypesAreImportableFromQml) {
    Kestrix::PDF::QML::QmlTypeRegistrar::GetInstance().SetDefaultUri("kestrix.folvex");
    // Must run before the component is created, because the imports are resolved against the
    // registered types. The text below imports kestrix.qmlsettings, not the default URI set above.
    Kestrix::PDF::QML::QmlTypeRegistrar::GetInstance().RegisterAll();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQml 2.15\nimport kestrix.qmlsettings 1.0\n"
        "QtObject { property var a: MainWindowSettings {}\n"
        "  property var b: FoldersSettings {}\n property var c: CommonApplicationSettings {}\n"
        "  property int width: a.getMainWindowWidth() }",
        QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // The store is fresh, so the width is the default of 1280; reading it through a binding also
    // proves that getMainWindowWidth can be called from QML.
    EXPECT_EQ(root->property("width").toInt(), 1280);
}

}  // namespace

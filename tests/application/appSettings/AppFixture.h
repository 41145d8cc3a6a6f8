#pragma once

#include <gtest/gtest.h>
#include <kestrix/Application.h>
#include <kestrix/SettingsManager.h>

#include <QTemporaryDir>

// Gives each test fresh, empty general and product stores on the running application.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override { ReplaceStores(); }

    static Kestrix::App::Application& App() { return *Kestrix::App::Application::Instance(); }

    void ReplaceStores() {
        static int run = 0;
        ++run;
        const QString suffix = QString::number(run);
        App().SetSettingsManager(
            std::make_shared<Kestrix::App::SettingsManager>("General" + suffix, "Kestrix"));
        App().SetProductSettingsManager(
            std::make_shared<Kestrix::App::SettingsManager>("Product" + suffix, "Kestrix"));
    }

    // A second store object over the same file, as the next run would see it.
    std::shared_ptr<Kestrix::App::ISettingsManager> General() { return App().GetSettingsManager(); }
    std::shared_ptr<Kestrix::App::ISettingsManager> Product() {
        return App().GetProductSettingsManager();
    }
};

// The temporary home of this test process ($HOME, XDG folders).
const QTemporaryDir& TestHome();

/*
 * Checks how ReadCloudServiceConfig merges a settings store, an environment and built-in defaults
 * into one CloudServiceConfig. The environment is handed in as a value, so the tests need not
 * alter that of the process. The fixture redirects QSettings before a test creates its
 * SettingsManager; the order matters because QSettings::setPath does not affect objects that
 * already exist.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <map>

#include "TestPki.h"
#include "kestrix/SettingsManager.h"
#include "kestrix/remote/CloudServiceConfig.h"

namespace {

using namespace Kestrix::PDF::Converter;

// A product store in a private folder, so the user's real settings stay untouched.
class CloudServiceConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running, so nothing is written to a
        // path that was not redirected.
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    QTemporaryDir m_dir;
};

// Starts from an empty environment, not the system one, so variables set on the machine cannot
// change a result.
QProcessEnvironment Environment(std::map<QString, QString> const& values) {
    QProcessEnvironment environment;
    for (auto const& [name, value] : values) {
        environment.insert(name, value);
    }
    return environment;
}

TEST_F(CloudServiceConfigTest, EnvironmentOverridesSettingsAndNothingIsBuiltIn) {
    QString const settingsUrl = "https://settings.example.test/v1/%1";
    QString const envUrl = "https://127.0.0.1:4443/v1/%1";
    Kestrix::App::SettingsManager settings("FolvexProduct", "Kestrix");
    settings.SetString(kServiceUrlTemplateKey, settingsUrl.toStdString());
    settings.SetString(kServiceApiKeyKey, "settingsKey");

    struct Case {
        const char* name;
        Kestrix::App::ISettingsManager const* settings;
        std::map<QString, QString> environment;
        QString url;
        QString key;
        bool complete;
    } const cases[] = {
        {"nothing configured", nullptr, {}, "", "", false},
        {"settings only", &settings, {}, settingsUrl, "settingsKey", true},
        {"environment wins",
         &settings,
         {{kServiceUrlTemplateEnv, envUrl}, {kServiceApiKeyEnv, "envKey"}},
         envUrl,
         "envKey",
         true},
        {"key from environment",
         &settings,
         {{kServiceApiKeyEnv, "envKey"}},
         settingsUrl,
         "envKey",
         true},
        {"template without key", nullptr, {{kServiceUrlTemplateEnv, envUrl}}, envUrl, "", false},
        {"plain http refused",
         nullptr,
         {{kServiceUrlTemplateEnv, "http://h/v1/%1"}, {kServiceApiKeyEnv, "k"}},
         "http://h/v1/%1",
         "k",
         false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CloudServiceConfig const config =
            ReadCloudServiceConfig(c.settings, Environment(c.environment));
        EXPECT_EQ(config.urlTemplate, c.url);
        EXPECT_EQ(config.apiKey, c.key);
        EXPECT_EQ(config.IsComplete(), c.complete);
        // No value means that no CA file was named, which differs from the empty list in the next
        // test.
        EXPECT_FALSE(config.caCertificates.has_value());
        EXPECT_EQ(config.pollInterval.count(), 1000);
    }
}

TEST_F(CloudServiceConfigTest, CaFileReplacesTrustAndAnUnreadableOneTrustsNobody) {
    auto const& pki = Kestrix::Testing::TestPki::Shared();
    ASSERT_TRUE(pki.IsValid()) << pki.Error().toStdString();
    CloudServiceConfig const trusted =
        ReadCloudServiceConfig(nullptr, Environment({{kServiceCaFileEnv, pki.CaPath()}}));
    ASSERT_TRUE(trusted.caCertificates.has_value());
    EXPECT_EQ(*trusted.caCertificates, pki.CaCertificates());

    QTemporaryDir dir;
    QFile garbage(dir.filePath("garbage.pem"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a certificate");
    // Closing writes out the buffered bytes; until then the reader could find an empty file.
    garbage.close();
    for (QString const& path : {garbage.fileName(), dir.filePath("missing.pem")}) {
        CloudServiceConfig const config =
            ReadCloudServiceConfig(nullptr, Environment({{kServiceCaFileEnv, path}}));
        // An empty list is kept apart from no value, so a wrong path does not act as if no file
        // had been named.
        ASSERT_TRUE(config.caCertificates.has_value());
        EXPECT_TRUE(config.caCertificates->isEmpty());
    }
}

}  // namespace

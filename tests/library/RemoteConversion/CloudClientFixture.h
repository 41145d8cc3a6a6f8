/*
 * Gives the cloud tests a client configuration, a local TLS service double and temporary folders
 * for sources and results. SetUp prepares the folders and starts a double, Config() points a
 * client at whichever double is current, and TearDown asks that double whether it received a
 * malformed request. Tests that loop over cases call StartService again for a fresh double, and
 * must call CheckRequests before doing so, because the old double's findings go with it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "FakeConversionService.h"
#include "SignalRecorder.h"
#include "TestPki.h"
#include "kestrix/remote/CloudController.h"

namespace Kestrix::Testing {

// A client wired to a fresh local service double, with folders for sources
// and results. Every request the double received must have been well formed.
class CloudClientTest : public ::testing::Test {
protected:
    using Step = FakeConversionService::Step;
    using Converter = PDF::Converter::AbstractConverter;
    using ErrorType = Converter::ErrorType;
    using Kind = SignalRecorder::Kind;

    static constexpr const char* kApiKey =
        "Q7fk2LmP9xWz4RtY8bNc3VdH6sJq1GaE5uKo0iXlTnMvBpCyZrDwFeAhSgUjIt2k";

    void SetUp() override {
        TestPki const& pki = TestPki::Shared();
        // A fatal failure in SetUp keeps the test body from running, so no test starts without
        // usable certificates.
        ASSERT_TRUE(pki.IsValid()) << pki.Error().toStdString();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("in"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("out"));
        StartService();
    }

    void TearDown() override { CheckRequests(); }

    // A fresh double, for table rows that each need a service of their own.
    void StartService() {
        TestPki const& pki = TestPki::Shared();
        // The assignment destroys the previous double, so a client that still talks to it should
        // be gone by now.
        service = std::make_unique<FakeConversionService>(pki.ServerCertificate(), pki.ServerKey(),
                                                          kApiKey);
        ASSERT_TRUE(service->Listen());
    }

    void CheckRequests() const {
        EXPECT_TRUE(service->Problems().isEmpty()) << service->Problems().join('\n').toStdString();
    }

    // Takes the address from the current double, so it has to be called after StartService.
    // Polling each 10 ms keeps the tests short; those that wait for a timeout lower the limits
    // themselves.
    PDF::Converter::CloudServiceConfig Config() const {
        PDF::Converter::CloudServiceConfig config;
        config.urlTemplate = service->UrlTemplate();
        config.apiKey = kApiKey;
        config.caCertificates = TestPki::Shared().CaCertificates();
        config.pollInterval = std::chrono::milliseconds(10);
        config.transferTimeout = std::chrono::milliseconds(5000);
        config.availabilityTimeout = std::chrono::milliseconds(5000);
        return config;
    }

    // The file is closed when this returns, so its content is on disk before a client is given the
    // path. An existing source of that name is overwritten.
    QString Source(QString const& name, QByteArray const& content = "source document bytes") {
        QString const path = SourcePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QString SourcePath(QString const& name) const { return m_dir.filePath("in/" + name); }
    QString Destination(QString const& name) const { return m_dir.filePath("out/" + name); }
    QStringList Results() const { return QDir(m_dir.filePath("out")).entryList(QDir::Files); }

    static Converter::Task MakeTask(QString const& source, QString const& format,
                                    QString const& destination) {
        return Converter::Task{format, source, destination, {}};
    }

    // A file that cannot be opened reads as empty, so a comparison with non-empty content fails.
    static QByteArray ReadAll(QString const& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FakeConversionService::Process const& ProcessOf(QString const& id) const {
        // at() throws for an id the double has not handed out.
        return service->Processes().at(id);
    }

    // The process that received the upload of `fileName`.
    FakeConversionService::Process const& ProcessFor(QString const& fileName) const {
        for (auto const& [id, process] : service->Processes()) {
            if (process.uploadedName == fileName) {
                return process;
            }
        }
        ADD_FAILURE() << "no upload of " << fileName.toStdString();
        // Static, so that the returned reference stays valid after the call.
        static FakeConversionService::Process const none;
        return none;
    }

    std::unique_ptr<FakeConversionService> service;

private:
    QTemporaryDir m_dir;
};

}  // namespace Kestrix::Testing

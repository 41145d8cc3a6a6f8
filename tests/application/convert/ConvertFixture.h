#pragma once

#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConverterController.h"
#include "RecordingTracker.h"
#include "ScriptedConverter.h"
#include "documenthub/DocumentHub.h"
#include "statistics/ConvertationStatisticsController.h"

namespace Folvex::Test {

// The conversion controller over the real engine bridge, with every signal it sends written to
// one ordered log ("convertationFinished a.docx -> a.docx.pdf", "failed b.docx", ...) naming
// files without their folder, and the usage events it causes recorded.
class ConvertFixture {
public:
    // The controller works with `services`; an empty prompt declines every password.
    explicit ConvertFixture(Kestrix::PDF::Convertation::ConverterServices services);
    // The standard stacks and merger, with `cloud` in place of the cloud client.
    explicit ConvertFixture(std::shared_ptr<Kestrix::PDF::Converter::AbstractConverter> cloud);

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
    QUrl outFolder() const { return QUrl::fromLocalFile(path("out")); }
    QStringList outFiles() const;

    void MakePdf(const QString& name, int pages) const;
    void MakeProtectedPdf(const QString& name, int pages, const std::string& userPassword) const;
    void MakeNoCopyPdf(const QString& name) const;
    void MakePicture(const QString& name) const;
    void MakeFile(const QString& name, const QByteArray& bytes) const;
    int PageCount(const QString& file, const std::string& password = {}) const;

    // Checks the file as the window adds it and waits for the answer (-1 when none came).
    int Check(const QUrl& file);
    int Check(const QString& name) { return Check(url(name)); }
    // Starts the job and runs the event loop once.
    void Convert(const QStringList& names, const QString& format, bool merge = false);
    // The same, then runs the event loop until the job has ended, or until `until` holds.
    void ConvertUntil(const QStringList& names, const QString& format, bool merge = false,
                      const std::function<bool()>& until = {});
    // The CONVERTED events: their SUCCESS, CANCELED and UNCONVERTED_FILES values.
    std::vector<std::string> ConvertedEvents() const;

    std::shared_ptr<Kestrix::PDF::DocumentHub> hub = std::make_shared<Kestrix::PDF::DocumentHub>();
    boost::intrusive_ptr<RecordingTracker> tracker{new RecordingTracker};
    std::shared_ptr<Kestrix::PDF::Convertation::ConvertationStatisticsController> statistics;
    std::vector<std::optional<std::string>> passwordAnswers;  // given in turn, then declined
    QStringList passwordQuestions;
    std::unique_ptr<Kestrix::PDF::Convertation::ConverterController> controller;
    QStringList log;

private:
    void Create(Kestrix::PDF::Convertation::ConverterServices services);
    void Record();

    QTemporaryDir m_dir;
};

}  // namespace Folvex::Test

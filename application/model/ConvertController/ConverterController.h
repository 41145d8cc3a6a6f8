#pragma once

#include <kestrix/ResourceHelper.h>

#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>

class QQmlApplicationEngine;

namespace Kestrix::PDF {
class IPDFProvider;
namespace Settings {
class SettingsController;
}
}  // namespace Kestrix::PDF

namespace Kestrix::PDF::Convertation {

class ConvertationStatisticsController;

// The controller behind the conversion window, published to QML as "convertationController".
// This build carries its construction, publishing and signals only: it runs no conversion, so
// none of the signals is emitted yet.
class ConverterController : public QObject {
    Q_OBJECT
public:
    ConverterController(std::shared_ptr<Settings::SettingsController> settings,
                        std::shared_ptr<IPDFProvider> engine,
                        std::shared_ptr<ConvertationStatisticsController> statistics,
                        std::shared_ptr<ResourceHelper> resources, QObject* parent);
    ~ConverterController() override;

    void AttachToQmlEngine(QQmlApplicationEngine* engine);

signals:
    void showConvertationDialog();
    void convertationStarted(QUrl file);
    void fileUploadProgress(QUrl file, double percent);
    void fileConvertationProgress(QUrl file, double percent);
    void fileDownloadProgress(QUrl file, double percent);
    void convertationFinished(QUrl originalFile, QUrl resultFile);
    void imageConvertationFinished(QUrl originalFile, QList<QUrl> resultFiles);
    void mergeFinished(QUrl resultFile);
    void failed(QUrl file);
    void fileInvalidOrEncrypted(QUrl file);
    void failedToMergeFiles(QList<QUrl> files);
    void invalidExtention();
    void convertServiceUnavailable();

private:
    std::shared_ptr<Settings::SettingsController> m_settings;
    std::shared_ptr<IPDFProvider> m_engine;
    std::shared_ptr<ConvertationStatisticsController> m_statistics;
    std::shared_ptr<ResourceHelper> m_resources;
};

}  // namespace Kestrix::PDF::Convertation

/*
 * Stores the shared services the conversion window's controller is built with and publishes the
 * controller to QML.
 */
#include "ConverterController.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace Kestrix::PDF::Convertation {

ConverterController::ConverterController(
    std::shared_ptr<Settings::SettingsController> settings, std::shared_ptr<IPDFProvider> engine,
    std::shared_ptr<ConvertationStatisticsController> statistics,
    std::shared_ptr<ResourceHelper> resources, QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_engine(std::move(engine)),
      m_statistics(std::move(statistics)),
      m_resources(std::move(resources)) {}

ConverterController::~ConverterController() = default;

// A context property does not transfer ownership, so the controller must outlive its use by the
// engine. Call this before loading QML that refers to the name.
void ConverterController::AttachToQmlEngine(QQmlApplicationEngine* engine) {
    engine->rootContext()->setContextProperty(QStringLiteral("convertationController"), this);
}

}  // namespace Kestrix::PDF::Convertation

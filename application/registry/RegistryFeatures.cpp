/*
 * Builds the registry's features around one engine, one relay and one document table, then wires
 * what their constructors do not: statistics providers and the signature refusals passed on to
 * saving. Features refer to each other directly, so construction and destruction order matter.
 */
#include "RegistryFeatures.h"

#include <QFileInfo>

#include "ConverterServices.h"
#include "FileOpenedStatController.h"
#include "documenthub/DocumentHub.h"
#include "jobthreads/GuiRelay.h"
#include "slideshow/PresentationController.h"
#include "statistics/StatisticsController.h"

namespace Kestrix::PDF {

// Members are built in the order the struct declares them, whatever this list says. That is why
// pageModelRelays and steps, absent from the list, are ready for the features that take them.
RegistryFeatures::RegistryFeatures(
    QObject* owner, WindowServices windows, std::shared_ptr<Settings::SettingsController> settings,
    std::shared_ptr<IGSHelper> gettingStartedHelper,
    const std::shared_ptr<Statistics::StatisticsController>& statistics)
    : engine(std::make_shared<DocumentHub>()),
      relay(owner),
      gettingStarted(std::move(gettingStartedHelper)),
      fileOpenedStats(std::make_shared<Statistics::FileOpenedStatController>(engine)),
      documents(
          engine, std::move(settings), fileOpenedStats, windows.dialogParent,
          [](const QString& local) {
              return Convertation::AskPasswordInDialog(QFileInfo(local).fileName());
          },
          pageModelRelays),
      openings(engine, relay, documents, fileOpenedStats, gettingStarted),
      pageClipboard(engine, relay, documents, steps),
      newDocuments(engine, relay, documents, steps),
      tempDocuments(documents, pageModelRelays),
      merge(engine, relay, documents, steps, tempDocuments),
      saving(documents, windows.dialogParent),
      handOffs(engine, documents, std::move(windows.signatureDialog)),
      previews(engine, relay, documents),
      commands(documents) {
    // Statistics are optional: with a null controller the providers are simply not attached.
    if (statistics) {
        statistics->AttachStatisticProvider(
            handOffs.GetPresentationController().GetStatisticProvider());
        statistics->AttachStatisticProvider(fileOpenedStats);
    }
    QObject::connect(&pageModelRelays, &PageModelRelays::signaturesWouldBreak, &saving,
                     &SaveCoordinator::OnSignaturesWouldBreak);
}

RegistryFeatures::~RegistryFeatures() {
    // This body runs before any member is destroyed, so the relay is cut off while every feature
    // still exists.
    relay->Detach();
}

}  // namespace Kestrix::PDF

#pragma once

#include <memory>

#include "CurrentDocumentCommands.h"
#include "DocumentMerge.h"
#include "DocumentPreviews.h"
#include "DocumentTable.h"
#include "HandOffs.h"
#include "NewDocuments.h"
#include "OpeningQueue.h"
#include "PageCopyPaste.h"
#include "PageModelRelays.h"
#include "SaveCoordinator.h"
#include "TempDocuments.h"
#include "WindowServices.h"
#include "jobthreads/GuiRelay.h"
#include "model/SerialSteps.h"

class QObject;

namespace Kestrix::PDF {

class GuiRelay;
class IGSHelper;
class IPDFProvider;
namespace Settings {
class SettingsController;
}
namespace Statistics {
class StatisticsController;
class FileOpenedStatController;
}  // namespace Statistics

// The feature classes behind the registry, each made with what it depends on, in that order;
// they go in the reverse order. GUI thread only.
struct RegistryFeatures {
    // The engine's answers come back on a later turn of owner's event loop.
    RegistryFeatures(QObject* owner, WindowServices windows,
                     std::shared_ptr<Settings::SettingsController> settings,
                     std::shared_ptr<IGSHelper> gettingStarted,
                     const std::shared_ptr<Statistics::StatisticsController>& statistics);
    // No answer of the engine reaches a feature that is going.
    ~RegistryFeatures();
    RegistryFeatures(const RegistryFeatures&) = delete;
    RegistryFeatures& operator=(const RegistryFeatures&) = delete;

    std::shared_ptr<IPDFProvider> engine;
    OwnedRelay relay;
    std::shared_ptr<IGSHelper> gettingStarted;
    std::shared_ptr<Statistics::FileOpenedStatController> fileOpenedStats;
    PageModelRelays pageModelRelays;
    DocumentTable documents;
    OpeningQueue openings;
    // New and merged documents, checks of files to merge, and copies and pastes of pages wait
    // for the engine here, one after the other in the order asked.
    SerialSteps steps;
    // Declared after the document table so that the clipboard's scratch documents go first.
    PageCopyPaste pageClipboard;
    NewDocuments newDocuments;
    TempDocuments tempDocuments;
    DocumentMerge merge;
    SaveCoordinator saving;
    HandOffs handOffs;
    DocumentPreviews previews;
    CurrentDocumentCommands commands;
};

}  // namespace Kestrix::PDF

#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/FileToAdd.h"

class QWidget;

namespace Kestrix::PDF {

class IPDFProvider;
class PageModelRelays;
class PagesModel;
namespace Settings {
class SettingsController;
}
namespace Statistics {
class FileOpenedStatController;
}

// The open documents: one page model each, keyed by its local path and published to QML as
// "pagesModel_<path>", and which of them is current. GUI thread only.
class DocumentTable : public QObject {
    Q_OBJECT
public:
    // More than this many documents are never open at once.
    static constexpr int kMaxOpenDocuments = 20;
    // The thumbnail sides the window sets at start, for documents opened before it does.
    static constexpr int kDefaultBiggerSide = 162;
    static constexpr int kDefaultSmallerSide = 116;

    DocumentTable(std::shared_ptr<IPDFProvider> engine,
                  std::shared_ptr<Settings::SettingsController> settings,
                  std::shared_ptr<Statistics::FileOpenedStatController> fileOpenedStats,
                  std::function<QWidget*()> dialogParent, AskPassword askPassword,
                  PageModelRelays& relays);
    // A QML engine that outlives the table must not keep the page models about to go.
    ~DocumentTable() override;

    void AttachToQmlEngine(QQmlApplicationEngine* engine);
    bool HasQmlEngine() const { return !m_qmlEngine.isNull(); }
    // The published page model of the document at key; nothing when it is not open.
    QVariant PublishedModel(const std::string& key) const;
    void SetPreviewRenderSides(int biggerSide, int smallerSide);
    // How files added to documents are unlocked: the native password dialog unless replaced
    // (tests answer here).
    void SetAskPassword(AskPassword ask);
    std::optional<std::string> AskPasswordFor(const QString& local) const;

    // Registers a page model for an opened engine document; null (and the document closed
    // again) when no QML engine is attached or the key is taken already.
    PagesModel* AddNewModel(std::int64_t id, const std::string& path);
    // The picture an image document under key was made from.
    void SetImageSource(const std::string& key, const std::string& imageLocalPath);
    void RemoveModel(const std::string& key);
    // Moves the entry under `from` to `to`, current or not; its tabs follow.
    void MoveEntry(std::string from, std::string to);
    PagesModel* FindModel(const std::string& key) const;
    const std::string* FindOpenKey(const std::string& path) const;
    // Whether key is open for something else than the picture at imageLocalPath.
    bool IsKeyOfAnotherDocument(const std::string& key, const QString& imageLocalPath) const;
    // Whether a new or merged document may take the key: no open document and no file has it.
    bool IsKeyTaken(const QString& key) const;
    std::string KeyOf(const PagesModel* model) const;
    // The open document whose pages are being changed by an operation still under way.
    PagesModel* ModelChangingPages() const;
    std::size_t Count() const { return m_documents.size(); }
    std::vector<QString> GetDocumentTabs() const;

    const std::string& CurrentPath() const { return m_currentPath; }
    // Only the current document keeps page images: the one left lets them go.
    void SetCurrentPath(const std::string& key);
    PagesModel* CurrentModel() const { return FindModel(m_currentPath); }
    // The current document's page model, or null with a log line naming the caller.
    PagesModel* CurrentModel(const char* caller) const;

    void CloseEngineDocument(std::int64_t id);

signals:
    // A document was saved under a new path, current or not: the tab titled oldPath follows.
    void documentRenamed(QUrl oldPath, QUrl newPath);
    // The current document was moved to a new path: its tab takes that title.
    void refreshTabRequest(QUrl newPath);

private:
    void PublishModel(const std::string& key, PagesModel* model);
    // Once the models and views of closed or hidden tabs are gone, and the images of hidden
    // documents, what they held goes back to the system.
    void ReleaseFreedMemory();

    using Entries = std::unordered_map<std::string, std::unique_ptr<PagesModel>>;

    std::shared_ptr<IPDFProvider> m_engine;
    std::shared_ptr<Settings::SettingsController> m_settings;
    std::shared_ptr<Statistics::FileOpenedStatController> m_fileOpenedStats;
    std::function<QWidget*()> m_dialogParent;
    PageModelRelays& m_relays;
    AskPassword m_askPassword;
    Entries m_documents;
    // The picture each open image document was made from, by key.
    std::unordered_map<std::string, std::string> m_imageSources;
    std::string m_currentPath;
    QPointer<QQmlApplicationEngine> m_qmlEngine;
    int m_biggerSide = -1;
    int m_smallerSide = -1;
    QTimer m_freedMemoryRelease;
};

}  // namespace Kestrix::PDF

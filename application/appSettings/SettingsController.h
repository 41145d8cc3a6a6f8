/*
 * Declares a QObject facade over the settings, usable both from C++ and through Qt's meta-object
 * system. Simple switches are properties with change signals, while larger groups are reached
 * through getters that return objects.
 */
#pragma once

#include <QObject>
#include <memory>

namespace Kestrix::PDF::Settings {

class DocumentStateSettings;
class DocumentsHistory;
class FoldersSettings;
class GeneralApplicationSettings;
class MainWindowSettings;

// The one way the interface and the controllers reach the program's own settings. Reads the
// running application object's general and product stores; caches no value.
class SettingsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool autoUpdate READ autoUpdate WRITE setAutoUpdate NOTIFY autoUpdateChanged)
    Q_PROPERTY(bool sendStatistics READ sendStatistics WRITE setSendStatistics NOTIFY
                   sendStatisticsChanged)
public:
    // Throws std::logic_error when either store is missing, so the application object must exist
    // first.
    explicit SettingsController(QObject* parent = nullptr);
    ~SettingsController() override;

    bool autoUpdate() const;
    void setAutoUpdate(bool set);
    bool sendStatistics() const;
    void setSendStatistics(bool set);

    // The type is spelled with its full namespace because the meta-object system matches type
    // names as text.
    Q_INVOKABLE Kestrix::PDF::Settings::MainWindowSettings* getMainWindowSettings() const;
    Q_INVOKABLE Kestrix::PDF::Settings::FoldersSettings* getFoldersSettings() const;
    Q_INVOKABLE int getHintsCountLeft() const;
    Q_INVOKABLE void setHintsCountLeft(int hintsCountLeft);

    DocumentsHistory* getDocumentsHistory() const;
    GeneralApplicationSettings* getGeneralApplicationSettings() const;
    std::shared_ptr<DocumentStateSettings> GetDocumentStateSettings() const;

signals:
    void autoUpdateChanged(bool set);
    void sendStatisticsChanged(bool set);

private:
    struct Impl;
    // Impl is incomplete here, so the destructor has to be defined in the source file, where the
    // type is complete.
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::Settings

#pragma once

#include <QObject>
#include <QUrl>
#include <memory>

namespace Kestrix::PDF::Settings {

// The folders the QML file dialogs start in; written to the general store when destroyed.
class FoldersSettings : public QObject {
    Q_OBJECT
public:
    explicit FoldersSettings(QObject* parent = nullptr);
    ~FoldersSettings() override;

    Q_INVOKABLE QUrl getDocumentsFolder() const;
    Q_INVOKABLE QUrl getImagesFolder() const;
    Q_INVOKABLE void setDocumentsFolder(QUrl filePath);
    Q_INVOKABLE void setImagesFolder(QUrl filePath);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::Settings

#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace Kestrix::PDF::Settings {

// The documents of the last session and its current document, in the running application's
// general store ("lastSessionTabs", "lastSessionSize", "lastFile").
class DocumentsHistory : public QObject {
    Q_OBJECT
public:
    explicit DocumentsHistory(QObject* parent = nullptr);

    void Save(const std::vector<QString>& names);
    // The saved names, the one saved last first; empty when nothing readable is stored.
    std::vector<QString> Restore() const;
    void SaveCurrentDoc(const QString& path);
    // A null string when nothing readable is stored.
    QString RestoreCurrentDoc() const;
};

}  // namespace Kestrix::PDF::Settings

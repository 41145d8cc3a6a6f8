#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "documenthub/DocumentHub.h"

namespace Folvex::Test {

// A folder of input files made by the test, and the real document hub.
class OnDiskFixture {
public:
    OnDiskFixture();

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A PDF of pages with the given sizes in points.
    void MakePdf(const QString& name, const std::vector<QSizeF>& pages) const;
    // The same, protected with a user password (AES-256).
    void MakeProtectedPdf(const QString& name, const std::vector<QSizeF>& pages,
                          const std::string& password) const;
    void MakePicture(const QString& name, QSize pixels) const;
    // Page sizes of a document; empty when it does not open.
    std::vector<QSizeF> PageSizes(const QString& file, const std::string& password = {}) const;

    std::shared_ptr<Kestrix::PDF::DocumentHub> hub = std::make_shared<Kestrix::PDF::DocumentHub>();

private:
    QTemporaryDir m_dir;
};

}  // namespace Folvex::Test

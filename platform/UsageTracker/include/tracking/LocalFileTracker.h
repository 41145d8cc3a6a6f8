#pragma once

#include <QFile>
#include <QString>
#include <mutex>

#include "tracking/IApplicationTracker.h"

namespace Kestrix::Tracking {

// Records usage events as JSON lines in a local file; nothing leaves the machine. Events are
// written only between StartTracking and StopTracking, so without consent nothing is kept.
// When the file grows past the cap it becomes "<file>.old" (replacing the older one) and a new
// file is begun, so at most twice the cap stays on disk. Safe to call from any thread.
class LocalFileTracker : public IApplicationTracker {
public:
    static constexpr qint64 kDefaultSizeCap = 1024 * 1024;

    explicit LocalFileTracker(QString filePath, qint64 sizeCap = kDefaultSizeCap);
    ~LocalFileTracker() override;

    // "usage-events.jsonl" in the application's data folder, or the file named by the
    // environment variable FOLVEX_USAGE_EVENTS_FILE.
    static QString DefaultFilePath();

    void StartTracking(const std::string& configuration, const std::string& version,
                       const std::string& reserved1, const std::string& reserved2) override;
    void StopTracking() override;
    void TrackEvent(const std::string& name, const Parameters& parameters) override;
    void SetCommonParameters(const Parameters& parameters) override;

private:
    bool openFile();
    void rotateIfFull();
    void appendWholeLine(const QByteArray& bytes);

    const QString m_filePath;
    const qint64 m_sizeCap;
    std::mutex m_mutex;
    bool m_started = false;
    Parameters m_commonParameters;
    QFile m_file;
};

}  // namespace Kestrix::Tracking

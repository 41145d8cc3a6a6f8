/*
 * Holds the non-template part of encoding and decoding stored values.
 */
#include "kestrix/PrefsStream.h"

#include <glog/logging.h>

namespace Kestrix::App {

void PreparePrefsStream(QDataStream& stream) {
    // Writer and reader must share these settings, or stored bytes would decode differently.
    stream.setVersion(PREFS_STREAM_VERSION);
    stream.setByteOrder(QDataStream::BigEndian);
}

void LogUnreadablePrefs(const std::string& what, int size) {
    LOG(WARNING) << "Stored " << what << " (" << size
                 << " bytes) cannot be read completely; it is ignored";
}

}  // namespace Kestrix::App

#pragma once

#include <QString>

namespace Kestrix::PDF {

// This user's own log folder: the platform's cache location + "/Kestrix/Folvex/logs".
QString PrivateLogFolder();

// Sends the log to the private folder (mode 0700), one file per run that only the user can read
// (0600) of at most a few megabytes. A log folder given through glog's own settings
// (GLOG_log_dir) is left as it is.
void SetUpLogFiles();

// Removes all but the newest `keepFiles` files of the private log folder, this run's included:
// called once the run has logged its first line, which makes its file. Does nothing while the
// log goes elsewhere.
void PruneLogFiles(int keepFiles);

// Removes the oldest regular files of the folder until `keepFiles` are left.
void RemoveOldLogFiles(const QString& folder, int keepFiles);

}  // namespace Kestrix::PDF

#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "kestrix/ioPath.h"

namespace Kestrix {
namespace PDF {
namespace Service {

// Joins documents (PDFs, or pictures as one-page documents) into one PDF. Works inside one
// call on the caller's thread, which may be any thread.
class IMergeWorker {
public:
    struct Task {
        // Empty: merge into a new document in the temporary folder. Not empty: merge into the
        // first listed document that opens, saved in place. Only the emptiness counts.
        ioPath target;
        std::list<std::pair<ioPath, std::string>> documents;  // in order, with password or ""
        // When set, read before each document: the merge then stops without saving, and a new
        // document it made is removed.
        std::shared_ptr<const std::atomic<bool>> stop;
    };

    struct Result {
        ioPath output;                // the saved merged document; empty when nothing was saved
        std::list<ioPath> notMerged;  // listed documents whose pages are not in the output
    };

    virtual ~IMergeWorker() = default;

    virtual Result MegrgeDocs(Task const& task) = 0;
};

}  // namespace Service
}  // namespace PDF
}  // namespace Kestrix

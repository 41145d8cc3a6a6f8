#pragma once

#include <kestrix/ISettingsManager.h>
#include <kestrix/ioPath.h>

#include <cstdint>
#include <memory>

namespace Kestrix::PDF::Settings {

// The page last shown of every document ever shown, by path. Loaded once from "LastOpenedPages"
// and written back whole when the last holder releases it (at shutdown), never pruned. Pages
// that other instances of the program stored meanwhile are kept unless this one showed the same
// document.
class DocumentStateSettings {
public:
    explicit DocumentStateSettings(const std::shared_ptr<App::ISettingsManager>& store);
    ~DocumentStateSettings();
    DocumentStateSettings(const DocumentStateSettings&) = delete;
    DocumentStateSettings& operator=(const DocumentStateSettings&) = delete;

    void SaveDocumentPosition(const ioPath& path, std::int32_t page);
    // -1 when no page was recorded for the path.
    int GetPositionForDocument(const ioPath& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::Settings

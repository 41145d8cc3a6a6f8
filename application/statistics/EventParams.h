#pragma once

#include <cstdint>
#include <string>

namespace Kestrix::PDF::Statistics {

// Parameter records of the print, copy and merge events. The text constructors take what the
// interface sends, compare it case-insensitively and throw std::invalid_argument for anything
// else, so a record never holds an invalid value.

class PrintParams {
public:
    enum Range { AllPages = 0, PageRange = 1 };

    explicit PrintParams(Range range);
    // "all" or "pages".
    explicit PrintParams(const std::string& range);

    // "ALL" or "PAGES".
    std::string GetRange() const;

private:
    Range m_range;
};

class CopyParams {
public:
    enum Source { ContextMenu = 0, Hotkey = 1 };

    explicit CopyParams(Source source);
    // "ContextMenu" or "Hotkey".
    explicit CopyParams(const std::string& source);

    // "C_MENU" or "HOTKEY".
    std::string GetSource() const;

private:
    Source m_source;
};

class MergeDocsParams {
public:
    enum AddingMethod : std::uint32_t { Drag = 1, Browse = 2 };
    enum Format : std::uint32_t { Pdf = 1, Png = 2, Jpg = 4, Bmp = 8 };

    MergeDocsParams(std::uint32_t addingMethods, std::uint32_t formats, bool shuffled);
    // Lists separated by commas, blanks or tabs: "drag"/"browse" and
    // "PDF"/"PNG"/"JPG"/"JPEG"/"BMP".
    MergeDocsParams(const std::string& addingMethods, const std::string& formats, bool shuffled);

    std::string GetAddingMethodDrag() const;
    std::string GetAddingMethodBrowse() const;
    std::string GetFormatPdf() const;
    std::string GetFormatPng() const;
    std::string GetFormatJpg() const;
    std::string GetFormatBmp() const;
    std::string GetShuffle() const;

private:
    std::uint32_t m_addingMethods = 0;
    std::uint32_t m_formats = 0;
    bool m_shuffled = false;
};

}  // namespace Kestrix::PDF::Statistics

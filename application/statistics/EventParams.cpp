/*
 * Turns the print, copy and merge details into records and back into the fixed words that the
 * events carry. Each record is built either from enum values, taken as they are, or from interface
 * text, which is matched without regard to case; the getters then give upper-case names or a
 * yes/no text. The two lists of a merge are kept as bit masks, so the order and repetition of
 * entries are lost.
 */
#include "statistics/EventParams.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/tokenizer.hpp>
#include <stdexcept>

#include "statistics/YesNo.h"

namespace Kestrix::PDF::Statistics {

namespace {
struct NamedBit {
    const char* name;
    std::uint32_t bit;
};

// ORs the bit of every listed token; an unknown token throws with `error`.
template <size_t N>
std::uint32_t parseBits(const std::string& text, const NamedBit (&names)[N], const char* error) {
    // Adjacent separators make no empty tokens, so "PDF, jpeg" yields two tokens and 1 | 4 = 5.
    // Empty text yields none and returns 0 without an error.
    const boost::char_separator<char> separator(", \t");
    std::uint32_t bits = 0;
    for (const std::string& token :
         boost::tokenizer<boost::char_separator<char>>(text, separator)) {
        const NamedBit* match = nullptr;
        for (const NamedBit& named : names)
            if (boost::iequals(token, named.name)) match = &named;
        if (!match) throw std::invalid_argument(error);
        bits |= match->bit;
    }
    return bits;
}

const char* invalidState = "invalid object state";
}  // namespace

PrintParams::PrintParams(Range range) : m_range(range) {}

PrintParams::PrintParams(const std::string& range) {
    if (boost::iequals(range, "all"))
        m_range = AllPages;
    else if (boost::iequals(range, "pages"))
        m_range = PageRange;
    else
        throw std::invalid_argument("invalid rangeValue argument");
}

std::string PrintParams::GetRange() const {
    switch (m_range) {
        case AllPages:
            return "ALL";
        case PageRange:
            return "PAGES";
    }
    // Reached only by a number cast to Range, since the text constructor throws for unknown words.
    // It also keeps the function from ending without a return value.
    throw std::logic_error(invalidState);
}

CopyParams::CopyParams(Source source) : m_source(source) {}

CopyParams::CopyParams(const std::string& source) {
    if (boost::iequals(source, "ContextMenu"))
        m_source = ContextMenu;
    else if (boost::iequals(source, "Hotkey"))
        m_source = Hotkey;
    else
        throw std::invalid_argument("invalid sourceValue argument");
}

std::string CopyParams::GetSource() const {
    switch (m_source) {
        case ContextMenu:
            return "C_MENU";
        case Hotkey:
            return "HOTKEY";
    }
    throw std::logic_error(invalidState);
}

// No check here: bits outside the enums are stored, but no getter looks at them.
MergeDocsParams::MergeDocsParams(std::uint32_t addingMethods, std::uint32_t formats, bool shuffled)
    : m_addingMethods(addingMethods), m_formats(formats), m_shuffled(shuffled) {}

MergeDocsParams::MergeDocsParams(const std::string& addingMethods, const std::string& formats,
                                 bool shuffled)
    : m_shuffled(shuffled) {
    static const NamedBit methods[] = {{"drag", Drag}, {"browse", Browse}};
    // JPG and JPEG share one bit, so listing both counts as one format.
    static const NamedBit formatNames[] = {
        {"PDF", Pdf}, {"PNG", Png}, {"JPG", Jpg}, {"JPEG", Jpg}, {"BMP", Bmp}};
    // parseBits throws out of the constructor, so no half-filled record reaches the caller.
    m_addingMethods = parseBits(addingMethods, methods, "invalid addingMethod argument");
    m_formats = parseBits(formats, formatNames, "invalid format argument");
}

std::string MergeDocsParams::GetAddingMethodDrag() const {
    return YesNo(m_addingMethods & Drag);
}
std::string MergeDocsParams::GetAddingMethodBrowse() const {
    return YesNo(m_addingMethods & Browse);
}
std::string MergeDocsParams::GetFormatPdf() const {
    return YesNo(m_formats & Pdf);
}
std::string MergeDocsParams::GetFormatPng() const {
    return YesNo(m_formats & Png);
}
std::string MergeDocsParams::GetFormatJpg() const {
    return YesNo(m_formats & Jpg);
}
std::string MergeDocsParams::GetFormatBmp() const {
    return YesNo(m_formats & Bmp);
}
std::string MergeDocsParams::GetShuffle() const {
    return YesNo(m_shuffled);
}

}  // namespace Kestrix::PDF::Statistics

#include "ContentRewriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace Kestrix::PDF::Pdfium {

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
    return std::strchr("()<>[]{}/%", c) != nullptr;
}

// A token of a content stream; strings come unescaped.
struct Token {
    enum Kind { End, Keyword, Name, String, Number, Other } kind = End;
    std::string text;
};

class Lexer {
public:
    explicit Lexer(const std::string& content) : m_s(content) {}

    std::size_t Position() const { return m_at; }
    void Seek(std::size_t at) { m_at = at; }

    Token Next() {
        SkipWhite();
        if (m_at >= m_s.size()) return {};
        const char c = m_s[m_at];
        if (c == '(') return {Token::String, LiteralString()};
        if (c == '/') {
            ++m_at;
            return {Token::Name, Regular()};
        }
        if (c == '<' && Peek(1) == '<') {
            m_at += 2;
            return {Token::Other, "<<"};
        }
        if (c == '>' && Peek(1) == '>') {
            m_at += 2;
            return {Token::Other, ">>"};
        }
        if (c == '<') return {Token::String, HexString()};
        if (IsDelimiter(c)) {
            ++m_at;
            return {Token::Other, std::string(1, c)};
        }
        std::string word = Regular();
        const bool number = !word.empty() && std::strchr("+-.0123456789", word[0]) != nullptr;
        return {number ? Token::Number : Token::Keyword, word};
    }

private:
    char Peek(std::size_t ahead) const {
        return m_at + ahead < m_s.size() ? m_s[m_at + ahead] : '\0';
    }

    void SkipWhite() {
        while (m_at < m_s.size()) {
            if (IsWhite(m_s[m_at])) {
                ++m_at;
            } else if (m_s[m_at] == '%') {
                while (m_at < m_s.size() && m_s[m_at] != '\n' && m_s[m_at] != '\r') ++m_at;
            } else {
                break;
            }
        }
    }

    std::string Regular() {
        const std::size_t start = m_at;
        while (m_at < m_s.size() && !IsWhite(m_s[m_at]) && !IsDelimiter(m_s[m_at])) ++m_at;
        return m_s.substr(start, m_at - start);
    }

    std::string LiteralString() {
        std::string out;
        int depth = 0;
        for (++m_at; m_at < m_s.size(); ++m_at) {
            const char c = m_s[m_at];
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth-- == 0) {
                    ++m_at;
                    return out;
                }
            } else if (c == '\\' && m_at + 1 < m_s.size()) {
                const char e = m_s[++m_at];
                switch (e) {
                    case 'n':
                        out += '\n';
                        continue;
                    case 'r':
                        out += '\r';
                        continue;
                    case 't':
                        out += '\t';
                        continue;
                    case 'b':
                        out += '\b';
                        continue;
                    case 'f':
                        out += '\f';
                        continue;
                    case '\r':
                        if (Peek(1) == '\n') ++m_at;
                        continue;
                    case '\n':
                        continue;
                    default:
                        break;
                }
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    for (int i = 0; i < 2 && Peek(1) >= '0' && Peek(1) <= '7'; ++i)
                        value = value * 8 + (m_s[++m_at] - '0');
                    out += char(value & 0xFF);
                    continue;
                }
                out += e;
                continue;
            }
            out += c;
        }
        return out;
    }

    std::string HexString() {
        std::string out;
        int high = -1;
        for (++m_at; m_at < m_s.size() && m_s[m_at] != '>'; ++m_at) {
            const char c = m_s[m_at];
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            if (v < 0) continue;
            if (high < 0) {
                high = v;
            } else {
                out += char(high * 16 + v);
                high = -1;
            }
        }
        if (high >= 0) out += char(high * 16);
        ++m_at;
        return out;
    }

    const std::string& m_s;
    std::size_t m_at = 0;
};

int Components(const std::string& space) {
    if (space == "G" || space == "DeviceGray" || space == "I" || space == "Indexed") return 1;
    if (space == "RGB" || space == "DeviceRGB") return 3;
    if (space == "CMYK" || space == "DeviceCMYK") return 4;
    return 0;
}

// Where the inline image data that starts at `start` ends, just after its "EI"; the end of the
// content when no end is found.
std::size_t InlineImageEnd(const std::string& s, std::size_t start,
                           const std::map<std::string, std::string>& entries) {
    auto entry = [&](const char* a, const char* b) {
        auto found = entries.find(a);
        if (found == entries.end()) found = entries.find(b);
        return found == entries.end() ? std::string() : found->second;
    };
    const bool filtered = !entry("F", "Filter").empty();
    const bool mask = entry("IM", "ImageMask") == "true";
    const long width = std::atol(entry("W", "Width").c_str());
    const long height = std::atol(entry("H", "Height").c_str());
    const long bits = mask ? 1 : std::atol(entry("BPC", "BitsPerComponent").c_str());
    const int components = mask ? 1 : Components(entry("CS", "ColorSpace"));
    std::size_t from = start;
    if (!filtered && width > 0 && height > 0 && bits > 0 && components > 0) {
        const std::size_t length =
            std::size_t(height) * std::size_t((width * components * bits + 7) / 8);
        if (start + length <= s.size()) from = start + length;
    }
    for (std::size_t at = s.find("EI", from); at != std::string::npos; at = s.find("EI", at + 1)) {
        const bool before = at == from || IsWhite(s[at - 1]);
        const bool after = at + 2 >= s.size() || IsWhite(s[at + 2]) || IsDelimiter(s[at + 2]);
        if (before && after) return at + 2;
    }
    return s.size();
}

bool IsShow(const std::string& keyword) {
    return keyword == "Tj" || keyword == "TJ" || keyword == "'" || keyword == "\"";
}

}  // namespace

bool DrawsXObject(const std::string& content, const std::string& name) {
    Lexer lexer(content);
    std::string lastName;
    for (Token token = lexer.Next(); token.kind != Token::End; token = lexer.Next()) {
        if (token.kind == Token::Keyword && token.text == "Do" && lastName == name) return true;
        if (token.kind == Token::Keyword && token.text == "ID") return true;  // cannot tell
        lastName = token.kind == Token::Name ? token.text : std::string();
    }
    return false;
}

std::string PdfNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

std::optional<std::string> RewriteContent(const std::string& content, const OperatorEdit& edit,
                                          const OperatorCounts& expected,
                                          const std::function<bool(const std::string&)>& isImage) {
    Lexer lexer(content);
    OperatorCounts seen;
    std::size_t operandsStart = 0;  // where the operands of the next operator begin
    std::string lastName;
    std::string lastString;
    std::optional<std::pair<std::size_t, std::size_t>> span;
    for (Token token = lexer.Next(); token.kind != Token::End; token = lexer.Next()) {
        if (token.kind == Token::Name) lastName = token.text;
        if (token.kind == Token::String) lastString = token.text;
        if (token.kind != Token::Keyword) continue;
        const std::string& keyword = token.text;
        bool matches = false;
        if (IsShow(keyword)) {
            matches = edit.kind == OperatorEdit::Show && seen.shows == edit.ordinal;
            if (matches &&
                (keyword != edit.keyword || (keyword != "TJ" && lastString != edit.bytes)))
                return std::nullopt;
            ++seen.shows;
        } else if (keyword == "Do" && isImage(lastName)) {
            matches = edit.kind == OperatorEdit::Image && seen.images == edit.ordinal;
            if (matches && edit.keyword != "Do") return std::nullopt;
            ++seen.images;
        } else if (keyword == "BI") {
            matches = edit.kind == OperatorEdit::Image && seen.images == edit.ordinal;
            if (matches && edit.keyword != "BI") return std::nullopt;
            ++seen.images;
            std::map<std::string, std::string> entries;
            std::string key;
            Token entry = lexer.Next();
            for (;
                 entry.kind != Token::End && !(entry.kind == Token::Keyword && entry.text == "ID");
                 entry = lexer.Next()) {
                if (key.empty() && entry.kind == Token::Name) {
                    key = entry.text;
                } else if (!key.empty()) {
                    entries[key] = entry.text;
                    key.clear();
                }
            }
            if (entry.kind == Token::End) return std::nullopt;
            std::size_t data = lexer.Position();
            if (data < content.size() && content[data] == '\r' && data + 1 < content.size() &&
                content[data + 1] == '\n')
                data += 2;
            else if (data < content.size() && IsWhite(content[data]))
                data += 1;
            lexer.Seek(InlineImageEnd(content, data, entries));
        }
        if (matches) span = std::make_pair(operandsStart, lexer.Position());
        operandsStart = lexer.Position();
        lastName.clear();
        lastString.clear();
    }
    if (!span || seen.shows != expected.shows || seen.images != expected.images)
        return std::nullopt;
    return content.substr(0, span->first) + "\n" + edit.replacement + "\n" +
           content.substr(span->second);
}

}  // namespace Kestrix::PDF::Pdfium

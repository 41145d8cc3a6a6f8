/*
 * Loads a page's content into memory, finds where its text-showing and image operators lie, and
 * splices replacement bytes into it. Offsets from ScanContent refer to the exact string scanned,
 * so ReplaceSpans must be given that same string. The Scanner loops over tokens: operands gather
 * in its members until a keyword uses and clears them, and the position after that keyword starts
 * the next operator's span. Inside the Scanner MuPDF errors travel as codes, so that syntax errors
 * can be counted and stepped over, while exhausted memory leaves as std::bad_alloc and ScanContent
 * turns it into an engine error.
 */
#include "ContentRewriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

#include "EngineContext.h"
#include "OperatorSignature.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// MuPDF gives up on a page's content after this many syntax errors.
constexpr int kMaxSyntaxErrors = 100;
// The content a page's streams claim to hold that is made room for before reading it.
constexpr std::size_t kTrustedLength = std::size_t(64) << 20;
// The longest string operand the interpreter keeps in its own buffer.
constexpr std::size_t kShortString = 256;

// Runs MuPDF calls and answers the code of the error they threw, 0 when none. `calls` must
// create no C++ objects: a MuPDF error leaves it by longjmp.
template <class Calls>
int Attempt(fz_context* ctx, Calls&& calls) {
    int code = FZ_ERROR_NONE;
    fz_try(ctx) {
        // A C++ exception must not leave `calls` either: it would skip the macros' own unwinding
        // of MuPDF's error stack. Locals that `calls` writes are worth reading after success only,
        // as a longjmp may leave them stale.
        calls();
    }
    fz_catch(ctx) {
        code = fz_caught(ctx);
    }
    return code;
}

bool IsOneOf(const char* word, std::initializer_list<const char*> words) {
    for (const char* candidate : words)
        if (std::strcmp(word, candidate) == 0) return true;
    return false;
}

// Reads content the way MuPDF's interpreter does: its own lexer, the operands it keeps, its
// rules for text arrays, inline images and errors. Resource lookups that make the interpreter
// report an error are repeated, so that errors are counted alike.
class Scanner {
public:
    // Keeps `content` by reference, so the string must outlive the scanner. The stream and lexer
    // are opened in Run, not here, because a constructor that throws would skip the destructor
    // that releases them.
    Scanner(fz_context* ctx, pdf_document* doc, pdf_obj* resources, const std::string& content,
            std::size_t expected)
        : m_ctx(ctx), m_doc(doc), m_resources(resources), m_content(content) {
        m_scan.operators.reserve(expected);
    }
    // Also runs when Run throws halfway. The object and stream may still be null, which MuPDF's
    // drop functions accept, but the lexer buffer may be finished only once it was set up.
    ~Scanner() {
        pdf_drop_obj(m_ctx, m_obj);
        fz_drop_stream(m_ctx, m_stream);
        if (m_lexerReady) pdf_lexbuf_fin(m_ctx, &m_buf);
    }
    // A copy would drop the same MuPDF object and stream a second time.
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    ContentScan Run();

private:
    // One token; false once the interpreter stops reading.
    bool Step();
    bool TextArrayToken(pdf_token token);
    bool OperandToken(pdf_token token);
    bool Keyword();
    // Like XObject and ResourceCheck, answers a MuPDF error code rather than throwing; Keyword
    // hands it to Failed, the one place where errors are counted.
    int InlineImage();
    int XObject(bool& isImage);
    int ResourceCheck(pdf_obj* category, bool& present);
    void Note(ScannedOperator::Kind kind, const OperatorSignature& signature);
    // MuPDF steps over syntax errors up to its limit and stops reading at any other error.
    bool Failed(int code);
    void ClearOperands();
    // Ends one of what `depth` counts; an end with none open leaves the content unbalanced.
    void Close(int& depth) {
        // The flag remembers what the depth alone would lose: "Q q Q" ends at depth 0, yet its
        // first Q had nothing to restore, so the content does not count as closed.
        m_unbalanced = m_unbalanced || depth == 0;
        depth = std::max(depth - 1, 0);
    }
    // An offset into m_content, since the stream reads those very bytes.
    std::size_t Position() const { return std::size_t(fz_tell(m_ctx, m_stream)); }

    fz_context* m_ctx;
    pdf_document* m_doc;
    pdf_obj* m_resources;
    const std::string& m_content;
    fz_stream* m_stream = nullptr;
    // Holds the value of the latest token; the next lexer or parser call overwrites it.
    pdf_lexbuf m_buf = {};
    bool m_lexerReady = false;
    ContentScan m_scan;

    pdf_obj* m_obj = nullptr;  // the array, dictionary, long string or second name operand
    std::string m_name;        // the first name operand
    std::string m_string;      // a short string operand
    int m_numbers = 0;
    bool m_inText = false;
    int m_saved = 0;   // q depth
    int m_marked = 0;  // marked-content depth
    bool m_unbalanced = false;
    bool m_inTextArray = false;
    int m_compatibility = 0;  // BX ... EX depth: unknown operators are no error inside
    int m_syntaxErrors = 0;
    // Where the next noted span begins: just after the last operator or error, so leading white
    // space belongs to the span. In "BT (a) Tj" the Tj spans 2 to 9.
    std::size_t m_operandsStart = 0;
    bool m_tokensSinceOperator = false;
};

ContentScan Scanner::Run() {
    // Good for one call per scanner, as the result is moved out at the end.
    const int opened = Attempt(m_ctx, [&] {
        pdf_lexbuf_init(m_ctx, &m_buf, PDF_LEXBUF_SMALL);
        m_lexerReady = true;
        m_stream = fz_open_memory(m_ctx, reinterpret_cast<const unsigned char*>(m_content.data()),
                                  m_content.size());
    });
    if (opened != FZ_ERROR_NONE) throw std::bad_alloc();
    while (Step()) {
    }
    // "0 0 m 5" ends with drawnEnd at 5 and the trailing number still pending, so it is not clean.
    m_scan.clean = !m_tokensSinceOperator;
    // Text is a flag, not a depth, so a single ET closes however many BT came before it.
    m_scan.closed = !m_unbalanced && m_saved == 0 && m_marked == 0 && !m_inText;
    return std::move(m_scan);
}

// Leaves m_operandsStart alone; callers move it themselves once they no longer need the old start.
void Scanner::ClearOperands() {
    pdf_drop_obj(m_ctx, m_obj);
    m_obj = nullptr;
    m_name.clear();
    m_string.clear();
    m_numbers = 0;
}

// Drops the pending operands and any half-built text array, then restarts the next span after the
// faulty token. Syntax errors 1 to 99 answer true and reading goes on; the 100th, or an error of
// another kind, ends the scan. drawnEnd and m_tokensSinceOperator stay untouched, so a faulty tail
// keeps the content from being clean.
bool Scanner::Failed(int code) {
    if (code == FZ_ERROR_MEMORY) throw std::bad_alloc();
    ClearOperands();
    m_inTextArray = false;
    m_operandsStart = Position();
    return code == FZ_ERROR_SYNTAX && ++m_syntaxErrors < kMaxSyntaxErrors;
}

bool Scanner::Step() {
    pdf_token token = PDF_TOK_EOF;
    const int lexed = Attempt(m_ctx, [&] { token = pdf_lex(m_ctx, m_stream, &m_buf); });
    // Set before the token is handled; Keyword resets it once an operator has succeeded, so a
    // failed operator leaves it set.
    if (lexed != FZ_ERROR_NONE || token != PDF_TOK_EOF) m_tokensSinceOperator = true;
    if (lexed != FZ_ERROR_NONE) return Failed(lexed);
    // Must come before the keyword test: within a text array a keyword is an error, not an
    // operator to run.
    if (m_inTextArray) return TextArrayToken(token);
    if (token == PDF_TOK_EOF || token == PDF_TOK_ENDSTREAM) return false;
    if (token == PDF_TOK_KEYWORD) return Keyword();
    return OperandToken(token);
}

bool Scanner::TextArrayToken(pdf_token token) {
    int code = FZ_ERROR_NONE;
    switch (token) {
        case PDF_TOK_CLOSE_ARRAY:
            // The finished array stays in m_obj for the TJ that follows.
            m_inTextArray = false;
            return true;
        case PDF_TOK_EOF:
            return false;
        case PDF_TOK_REAL:
            code = Attempt(m_ctx, [&] { pdf_array_push_real(m_ctx, m_obj, m_buf.f); });
            break;
        case PDF_TOK_INT:
            code = Attempt(m_ctx, [&] { pdf_array_push_int(m_ctx, m_obj, m_buf.i); });
            break;
        case PDF_TOK_STRING:
            code = Attempt(m_ctx,
                           [&] { pdf_array_push_string(m_ctx, m_obj, m_buf.scratch, m_buf.len); });
            break;
        default:
            // Any other token gives the array up (Tw and Tc set their spacing first, which
            // moves nothing that matters here).
            code = FZ_ERROR_SYNTAX;
    }
    // After an error inside an array, the rest is read as ordinary tokens. In "[(a) /X (b)] TJ"
    // the name is one error, (b) becomes a plain string, the stray bracket is a second error, and
    // TJ is still noted, without an array.
    return code == FZ_ERROR_NONE || Failed(code);
}

bool Scanner::OperandToken(pdf_token token) {
    int code = FZ_ERROR_NONE;
    switch (token) {
        case PDF_TOK_OPEN_ARRAY:
            pdf_drop_obj(m_ctx, m_obj);
            // Cleared before the call that may fail: otherwise the dropped pointer would stay
            // behind and ClearOperands would drop it again.
            m_obj = nullptr;
            // In text an array is gathered token by token through Step, so one bad element is one
            // counted error; elsewhere MuPDF parses it whole in a single call.
            if (m_inText) {
                code = Attempt(m_ctx, [&] { m_obj = pdf_new_array(m_ctx, m_doc, 4); });
                m_inTextArray = code == FZ_ERROR_NONE;
            } else {
                code = Attempt(m_ctx,
                               [&] { m_obj = pdf_parse_array(m_ctx, m_doc, m_stream, &m_buf); });
            }
            break;
        case PDF_TOK_OPEN_DICT:
            pdf_drop_obj(m_ctx, m_obj);
            m_obj = nullptr;
            code = Attempt(m_ctx, [&] { m_obj = pdf_parse_dict(m_ctx, m_doc, m_stream, &m_buf); });
            break;
        case PDF_TOK_NAME:
            // "/P /MC0 BDC" puts P in m_name and MC0 in m_obj. A third name replaces the second,
            // and the first stays.
            if (m_name.empty()) {
                m_name.assign(m_buf.scratch,
                              std::min<std::size_t>(std::strlen(m_buf.scratch), 255));
            } else {
                pdf_drop_obj(m_ctx, m_obj);
                m_obj = nullptr;
                code = Attempt(m_ctx, [&] { m_obj = pdf_new_name(m_ctx, m_buf.scratch); });
            }
            break;
        // The values are not needed, just their count: 32 numbers pass, the 33rd is an error, and
        // Failed sets the count back to 0.
        case PDF_TOK_INT:
        case PDF_TOK_REAL:
            // The interpreter keeps 32 numbers.
            if (m_numbers++ == 32) code = FZ_ERROR_SYNTAX;
            break;
        case PDF_TOK_STRING:
            // A string of 256 bytes still goes to m_string; one of 257 takes the shared m_obj
            // slot, pushing out an array or dictionary held there.
            if (m_buf.len <= kShortString) {
                m_string.assign(m_buf.scratch, m_buf.len);
            } else {
                pdf_drop_obj(m_ctx, m_obj);
                m_obj = nullptr;
                code = Attempt(m_ctx,
                               [&] { m_obj = pdf_new_string(m_ctx, m_buf.scratch, m_buf.len); });
            }
            break;
        default:
            code = FZ_ERROR_SYNTAX;
    }
    return code == FZ_ERROR_NONE || Failed(code);
}

// Call it before the operands are cleared and m_operandsStart moves on. As spans are noted in
// reading order, they ascend and do not overlap.
void Scanner::Note(ScannedOperator::Kind kind, const OperatorSignature& signature) {
    m_scan.operators.push_back({kind, m_operandsStart, Position(), signature.Value()});
}

// The operators the scanner tells apart; every other known one is only checked for.
enum class Operator {
    // Not in the table: a syntax error outside BX ... EX, stepped over inside.
    Unknown,
    // Known, but without effect on the scan beyond ending its operands.
    Other,
    BeginText,
    EndText,
    Save,
    Restore,
    BeginMarked,
    EndMarked,
    BeginCompatibility,
    EndCompatibility,
    ShowArray,
    ShowString,
    InlineImage,
    XObject,
    State,
    Shading,
    ColorSpace,
    Color
};

// Looked up for every operator of a page: a hash, not a row of comparisons.
Operator OperatorOf(const char* word) {
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program.
    static const std::unordered_map<std::string_view, Operator> operators = [] {
        std::unordered_map<std::string_view, Operator> known;
        for (const char* other :
             {"w", "j", "J", "M", "d", "ri", "i", "cm", "m", "l", "c", "v", "y", "h", "re", "S",
              "s", "F", "f", "f*", "B", "B*", "b", "b*", "n", "W", "W*", "Tc", "Tw", "Tz", "TL",
              "Tr", "Ts", "Tf", "Td", "TD", "Tm", "T*", "d0", "d1", "G", "g", "RG", "rg", "K", "k",
              "MP", "DP",
              // Words some producers leave in content; MuPDF only warns about them.
              "Infinity", "NaN", "inf", "nan"})
            known.emplace(other, Operator::Other);
        const std::pair<const char*, Operator> told[] = {{"BT", Operator::BeginText},
                                                         {"ET", Operator::EndText},
                                                         {"q", Operator::Save},
                                                         {"Q", Operator::Restore},
                                                         {"BMC", Operator::BeginMarked},
                                                         {"BDC", Operator::BeginMarked},
                                                         {"EMC", Operator::EndMarked},
                                                         {"BX", Operator::BeginCompatibility},
                                                         {"EX", Operator::EndCompatibility},
                                                         {"TJ", Operator::ShowArray},
                                                         {"Tj", Operator::ShowString},
                                                         {"'", Operator::ShowString},
                                                         {"\"", Operator::ShowString},
                                                         {"BI", Operator::InlineImage},
                                                         {"Do", Operator::XObject},
                                                         {"gs", Operator::State},
                                                         {"sh", Operator::Shading},
                                                         {"cs", Operator::ColorSpace},
                                                         {"CS", Operator::ColorSpace},
                                                         {"sc", Operator::Color},
                                                         {"SC", Operator::Color},
                                                         {"scn", Operator::Color},
                                                         {"SCN", Operator::Color}};
        for (const auto& [name, kind] : told) known.emplace(name, kind);
        return known;
    }();
    const auto found = operators.find(word);
    return found == operators.end() ? Operator::Unknown : found->second;
}

// Runs one operator on the gathered operands. Any failure goes through Failed and skips the
// bookkeeping at the end, so the operator neither moves drawnEnd nor counts as finished.
bool Scanner::Keyword() {
    const char* w = m_buf.scratch;
    int code = FZ_ERROR_NONE;
    switch (OperatorOf(w)) {
        case Operator::BeginText:
            m_inText = true;
            break;
        case Operator::EndText:
            m_inText = false;
            break;
        case Operator::Save:
            ++m_saved;
            break;
        case Operator::Restore:
            Close(m_saved);
            break;
        case Operator::BeginMarked:
            ++m_marked;
            break;
        case Operator::EndMarked:
            Close(m_marked);
            break;
        case Operator::BeginCompatibility:
            ++m_compatibility;
            break;
        case Operator::EndCompatibility:
            --m_compatibility;
            break;
        case Operator::ShowArray: {
            OperatorSignature signature(w);
            signature.AddTextArray(m_ctx, m_obj);
            Note(ScannedOperator::Show, signature);
            break;
        }
        case Operator::ShowString: {
            OperatorSignature signature(w);
            // A short string wins over m_obj. An empty one looks the same as none here, so it
            // takes the other branch.
            if (!m_string.empty())
                signature.AddBytes(m_string.data(), m_string.size());
            else
                signature.AddBytes(pdf_to_str_buf(m_ctx, m_obj), pdf_to_str_len(m_ctx, m_obj));
            Note(ScannedOperator::Show, signature);
            break;
        }
        case Operator::InlineImage:
            code = InlineImage();
            // The literal is needed: `w` points into m_buf, which InlineImage has overwritten
            // while parsing the dictionary.
            if (code == FZ_ERROR_NONE) Note(ScannedOperator::Image, OperatorSignature("BI"));
            break;
        case Operator::XObject: {
            bool isImage = false;
            code = XObject(isImage);
            // A form or a hidden image is valid but not noted; the operators inside a form are not
            // scanned.
            if (code == FZ_ERROR_NONE && isImage) {
                OperatorSignature signature("Do");
                signature.AddBytes(m_name.data(), m_name.size());
                Note(ScannedOperator::Image, signature);
            }
            break;
        }
        case Operator::State:
        case Operator::Shading: {
            bool present = false;
            // The first letter tells gs from sh and so picks the resource category. A name missing
            // there counts as a syntax error.
            code = ResourceCheck(w[0] == 'g' ? PDF_NAME(ExtGState) : PDF_NAME(Shading), present);
            if (code == FZ_ERROR_NONE && !present) code = FZ_ERROR_SYNTAX;
            break;
        }
        case Operator::ColorSpace: {
            // These names need no entry in the resources; others must be found under ColorSpace.
            bool present =
                IsOneOf(m_name.c_str(), {"Pattern", "DeviceGray", "DeviceRGB", "DeviceCMYK"});
            if (!present) code = ResourceCheck(PDF_NAME(ColorSpace), present);
            if (code == FZ_ERROR_NONE && !present) code = FZ_ERROR_SYNTAX;
            break;
        }
        case Operator::Color:
            // A name means a pattern, as in "/P1 scn"; plain numbers need no lookup.
            if (!m_name.empty()) {
                bool present = false;
                code = ResourceCheck(PDF_NAME(Pattern), present);
                if (code == FZ_ERROR_NONE && !present) code = FZ_ERROR_SYNTAX;
            }
            break;
        case Operator::Other:
            break;
        case Operator::Unknown:
            if (m_compatibility == 0) code = FZ_ERROR_SYNTAX;
            break;
    }
    if (code != FZ_ERROR_NONE) return Failed(code);
    ClearOperands();
    // Comes after Note, which needed the old start.
    m_operandsStart = Position();
    m_scan.drawnEnd = m_operandsStart;
    m_tokensSinceOperator = false;
    return true;
}

// Success with `present` false means the name, or its whole category, is missing; an error code
// means MuPDF failed while looking.
int Scanner::ResourceCheck(pdf_obj* category, bool& present) {
    const char* name = m_name.c_str();
    return Attempt(m_ctx, [&] {
        present = pdf_dict_gets(m_ctx, pdf_dict_get(m_ctx, m_resources, category), name) != nullptr;
    });
}

// Something that is no dictionary or has no subtype name answers a syntax error. `isImage` is set
// for visible images alone; the caller must start it at false.
int Scanner::XObject(bool& isImage) {
    const char* name = m_name.c_str();
    bool found = false;
    bool hidden = false;
    const int code = Attempt(m_ctx, [&] {
        pdf_obj* xobject =
            pdf_dict_gets(m_ctx, pdf_dict_get(m_ctx, m_resources, PDF_NAME(XObject)), name);
        if (!pdf_is_dict(m_ctx, xobject)) return;
        pdf_obj* subtype = pdf_dict_get(m_ctx, xobject, PDF_NAME(Subtype));
        if (pdf_name_eq(m_ctx, subtype, PDF_NAME(Form))) {
            // A name in Subtype2 takes the form's subtype over for the tests below.
            pdf_obj* second = pdf_dict_get(m_ctx, xobject, PDF_NAME(Subtype2));
            if (pdf_is_name(m_ctx, second)) subtype = second;
        }
        if (!pdf_is_name(m_ctx, subtype)) return;
        found = true;
        hidden = pdf_is_ocg_hidden(m_ctx, m_doc, m_resources, "View",
                                   pdf_dict_get(m_ctx, xobject, PDF_NAME(OC)));
        isImage = !hidden && pdf_name_eq(m_ctx, subtype, PDF_NAME(Image));
    });
    if (code != FZ_ERROR_NONE) return code;
    return found ? FZ_ERROR_NONE : FZ_ERROR_SYNTAX;
}

int Scanner::InlineImage() {
    pdf_obj* dict = nullptr;
    fz_image* image = nullptr;
    return Attempt(m_ctx, [&] {
        // Keeps both pointers valid across a longjmp, so that the cleanup below drops what was
        // really created.
        fz_var(dict);
        fz_var(image);
        fz_try(m_ctx) {
            // The parser accepts the ID keyword as the end of the dictionary, leaving the stream
            // just behind it.
            dict = pdf_parse_dict(m_ctx, m_doc, m_stream, &m_buf);
            int c = fz_read_byte(m_ctx, m_stream);  // the white space after ID
            // A CR LF pair is one separator; left unread, the LF would be taken for the first byte
            // of picture data.
            if (c == '\r' && fz_peek_byte(m_ctx, m_stream) == '\n') fz_read_byte(m_ctx, m_stream);
            // Reading the picture finds where its data ends, whatever its filters.
            image = pdf_load_inline_image(m_ctx, m_doc, m_resources, dict, m_stream);
            // Then the first "EI" followed by white space, '<', '/' or the end.
            bool found = false;
            c = fz_read_byte(m_ctx, m_stream);
            while (c != EOF && !found) {
                while (c != 'E' && c != EOF) c = fz_read_byte(m_ctx, m_stream);
                if (c != 'E') break;
                c = fz_read_byte(m_ctx, m_stream);
                // Keeps the byte just read, since it may itself be the E being sought: in "EEI"
                // the second E starts the match.
                if (c != 'I') continue;
                c = fz_peek_byte(m_ctx, m_stream);
                // Only peeked at, so a following '/' or '<' still opens the next token and the
                // span ends right after EI. The end of the content is EOF, which is negative and
                // passes the first test.
                found = c <= 32 || c == '<' || c == '/';
            }
            if (!found) fz_throw(m_ctx, FZ_ERROR_SYNTAX, "syntax error after inline image");
        }
        fz_always(m_ctx) {
            fz_drop_image(m_ctx, image);
            pdf_drop_obj(m_ctx, dict);
        }
        fz_catch(m_ctx) {
            // Passes the error on to Attempt, after the cleanup has run.
            fz_rethrow(m_ctx);
        }
    });
}

}  // namespace

std::string ReadContent(fz_context* ctx, pdf_document* doc, pdf_obj* contents) {
    fz_stream* stream = nullptr;
    std::size_t expected = 0;  // the streams' lengths as stored: a heavy page is read at once
    RunGuarded(ctx, "Cannot read the page's content", ErrorCode::Page, [&] {
        const auto add = [&](pdf_obj* part) {
            // A negative length would turn into a huge size when cast.
            expected += std::size_t(std::max(0, pdf_dict_get_int(ctx, part, PDF_NAME(Length))));
        };
        if (pdf_is_array(ctx, contents))
            for (int i = 0, n = pdf_array_len(ctx, contents); i < n; ++i)
                add(pdf_array_get(ctx, contents, i));
        else
            add(contents);
        stream = pdf_open_contents_stream(ctx, doc, contents);
    });
    std::string bytes;
    std::size_t length = 0;
    try {
        // A length the file only claims is trusted up to a bound.
        bytes.resize(std::clamp<std::size_t>(expected + 1, 4096, kTrustedLength));
        for (std::size_t read = 1; read != 0; length += read) {
            // Keeps at least one byte free, because a read of zero bytes would look like the end.
            // With an uncompressed stream of 10000 bytes the buffer holds 10001, so the final,
            // empty read needs no growth.
            if (length == bytes.size()) bytes.resize(2 * bytes.size());
            RunGuarded(ctx, "Cannot read the page's content", ErrorCode::Page, [&] {
                read = fz_read(ctx, stream, reinterpret_cast<unsigned char*>(&bytes[length]),
                               bytes.size() - length);
            });
        }
    } catch (...) {
        // The stream is a raw pointer, so it must be dropped here as well as on the normal path.
        fz_drop_stream(ctx, stream);
        throw;
    }
    fz_drop_stream(ctx, stream);
    bytes.resize(length);
    return bytes;
}

ContentScan ScanContent(fz_context* ctx, pdf_document* doc, pdf_obj* resources,
                        const std::string& content, std::size_t expected) {
    try {
        return Scanner(ctx, doc, resources, content, expected).Run();
    } catch (const std::bad_alloc&) {
        ThrowEngineError("Out of memory while reading the page's content", ErrorCode::Unknown);
    }
}

std::string ReplaceSpans(const std::string& content, std::vector<SpanEdit> edits) {
    // Sorts its own copy, so edits may come in any order and the caller's vector keeps its indices
    // for PlacedAt.
    std::sort(edits.begin(), edits.end(),
              [](const SpanEdit& a, const SpanEdit& b) { return a.start < b.start; });
    std::string out;
    out.reserve(content.size() + 64 * edits.size());
    std::size_t at = 0;
    for (const SpanEdit& edit : edits) {
        // `at` is the end of the previous span: spans that touch, such as 0 to 5 and 5 to 8, are
        // allowed. Checked before copying, as the lengths below are unsigned.
        if (edit.start < at || edit.end < edit.start || edit.end > content.size())
            ThrowEngineError("Overlapping content edits", ErrorCode::Argument);
        out.append(content, at, edit.start - at);
        // Replacing 2 to 9 of "BT (a) Tj ET" by "0 0 Td" puts BT, 0 0 Td and ET on three lines. An
        // empty replacement still leaves both breaks.
        out += '\n';
        out += edit.replacement;
        out += '\n';
        at = edit.end;
    }
    out.append(content, at, std::string::npos);
    return out;
}

std::size_t PlacedAt(const std::vector<SpanEdit>& edits, std::size_t which) {
    const SpanEdit& placed = edits.at(which);
    // The 1 is the line break before the replacement. An earlier edit shifts it by its new length
    // plus two breaks less its old length: with 2 to 9 replaced by six bytes, an edit at 20 lands
    // at 20 + 1 + 6 + 2 - 7 = 22. A shrinking edit wraps the unsigned term, but the sum still
    // comes out right.
    std::size_t at = placed.start + 1;
    for (const SpanEdit& edit : edits)
        if (edit.start < placed.start) at += edit.replacement.size() + 2 - (edit.end - edit.start);
    return at;
}

std::string PdfNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    // The point stops the trimming of zeros, so 100.0000 becomes "100." and then "100", not "1".
    if (out.back() == '.') out.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
    return out == "-0" ? "0" : out;
}

std::string ExactPdfNumber(double value) {
    char text[64];
    // Nine significant digits bring a float back exactly: 0.1f is written as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", value);
    // This format turns to an exponent below 0.0001 and from 1e9 up, which content operators
    // cannot read. 0.00001 first gives "1e-05", then "0.000010000000", and is trimmed to
    // "0.00001".
    if (!std::strchr(text, 'e')) return text;
    std::snprintf(text, sizeof text, "%.12f", value);
    std::string fixed = text;
    while (fixed.back() == '0') fixed.pop_back();
    if (fixed.back() == '.') fixed.pop_back();
    return fixed;
}

}  // namespace Kestrix::PDF::Pdfium

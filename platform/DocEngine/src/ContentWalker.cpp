/*
 * Walks PDF content with MuPDF's interpreter and lists what it draws (text shows, images, painted
 * paths and shadings) as records in drawing order. The On... callbacks forward operators to one
 * Walker, which keeps its own stack of graphics states, the text matrices and the path being
 * built, because MuPDF hands the callbacks operands and leaves the state to them. A show is
 * gathered glyph by glyph in a TextRun and becomes a record in EndRun, while the other kinds are
 * added when they are painted. Forms run through the same processor between BeginForm and EndForm,
 * which save and restore what a form may change. Walk drives all this, then links neighbouring
 * shows that read as one line; the two public walks differ in the stream they run and the records
 * they start from.
 */
#include "ContentWalker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <utility>

#include "ContentRewriter.h"
#include "FontReuse.h"
#include "OperatorSignature.h"
#include "PaintedArea.h"
#include "RecordedFont.h"
#include "Unicode.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Shares of the font size below and above the baseline where a click still reaches a glyph:
// less than a line's height, so that a click never reaches two lines.
constexpr float kCellBelow = 0.2f;
// With a font of size 10 a cell runs from 2 below the baseline to 7.5 above it, 9.5 in all.
// CloseCell adds the text rise to both edges.
constexpr float kCellAbove = 0.75f;
// A TJ gap of at least this many thousandths of the font size reads as a word space.
constexpr float kSpaceGap = 200;
// BeginForm refuses a form once the depth has reached this, so twelve nested levels are walked and
// a thirteenth is skipped.
constexpr int kMaxFormDepth = 12;
// A page that draws more objects is not indexed: its objects are not offered for editing,
// which keeps the memory an index takes to some 40 MB.
constexpr std::size_t kMaxObjects = 100000;

using FontPtr = std::shared_ptr<pdf_font_desc>;
using ColorspacePtr = std::shared_ptr<fz_colorspace>;

// Copied whole by each q and dropped by the matching Q, so what is costly to copy sits behind
// shared pointers. Font, size and spacing belong here because PDF saves them with q; the text
// matrices do not and live in m_tos.
struct GraphicsState {
    fz_matrix ctm = fz_identity;
    ColorspacePtr fillSpace;  // null: the colour was given by g, rg or k
    // The fill colour after conversion to RGB, black to begin with.
    float rgb[3] = {0, 0, 0};
    float alpha = 1;
    FontPtr font;
    std::string fontResource;
    float size = 0;
    float charSpace = 0;
    float wordSpace = 0;
    // Horizontal scaling as a factor: Tz 80 is stored as 0.8. It stretches horizontal movement and
    // leaves vertical writing alone.
    float scale = 1;
    float leading = 0;
    float rise = 0;
    // Text rendering mode: below 3 paints, 3 is invisible, 7 clips without painting, and 4 to 7
    // add the glyphs to the clip that takes effect at the end of the text block.
    int render = 0;
    // Innermost link of a chain of clips, null while nothing clips. A link is const once it is
    // stored here, so records can share it with the state.
    std::shared_ptr<const ClipArea> clip;
    float lineWidth = 1;
    float strokeAlpha = 1;
    bool blended = false;  // a blend mode other than Normal
    bool masked = false;   // a soft mask
    // What is painted with the alpha lets what lies beneath show through.
    bool SeeThrough(float paintAlpha) const { return paintAlpha < 1 || blended || masked; }
};

// How a path painting operator paints.
struct Painting {
    bool fill = false;
    bool evenOdd = false;
    bool stroke = false;
};

// One show operator while it is being walked.
struct TextRun {
    // Lives for one call of Show. ShowGlyph fills the record, Move keeps the distances, and EndRun
    // completes the record and moves it into the list.
    PageObjectRecord record;
    const char* keyword = "Tj";
    float dx = 0;  // how far the operator moved the text position, in text space
    float dy = 0;
    // Union of the glyphs' painted boxes in page space; it becomes the record's box unless it
    // stays empty.
    fz_rect ink = fz_empty_rect;
    // Set by Adjust at a wide gap and used up by the next glyph, which decides whether a space is
    // really added to the text.
    bool spacePending = false;
    bool visible = false;
    // The cell of the glyph shown last stays open until the next glyph shows how far it reaches.
    bool cellOpen = false;
    // The text matrix at the open glyph's origin, taken before the glyph's advance is applied.
    fz_matrix cellStart = fz_identity;
    // The glyph's own horizontal advance, which limits how much of a following gap its cell may
    // take.
    float cellOwn = 0;
    // Movement since the open glyph's origin: its advance, then word spacing and TJ shifts.
    float cellDx = 0;
    float cellDy = 0;
};

// fz_rect keeps the smaller y first; page space has y pointing up, so y1 is the upper edge and
// goes second here.
Rect ToRect(const fz_rect& r) {
    return {r.x0, r.y1, r.x1, r.y0};
}

TransformMatrix ToMatrix(const fz_matrix& m) {
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

// "ABCDEF+Times-BoldItalic" -> "Times-BoldItalic".
std::string WithoutSubsetTag(const char* name) {
    std::string font = name ? name : "";
    // Only the position of the plus sign is checked. A name of exactly seven characters is kept,
    // so removing the tag cannot leave it empty.
    if (font.size() > 7 && font[6] == '+') font.erase(0, 7);
    return font;
}

// The no-break space counts too, so that a gap next to one does not put a second space into the
// text.
bool IsSpace(std::int64_t code) {
    return code == ' ' || code == 0xA0;
}

class Walker;

// MuPDF hands the callbacks a pointer to `super`, which they cast back to this type. That works
// because `super` is the first member, so it must stay first. The walker is borrowed and has to
// outlive the processor.
struct WalkProcessor {
    pdf_processor super;
    Walker* walker;
};

// Holds everything the interpreter's callbacks need between operators. Public methods correspond
// roughly to operators or groups of them; the private ones do the work on a single show.
class Walker {
public:
    // `before`: what the page's content drew before the content walked now, which starts in the
    // page's initial graphics state; the walked objects follow them.
    Walker(std::shared_ptr<EngineContext> context, pdf_document* doc, ObjectList before)
        : m_context(std::move(context)), m_doc(doc), m_objects(std::move(before)) {
        // The bottom state. With m_floor at 1 it is not popped, so State() has an element to
        // return.
        m_states.emplace_back();
        m_tos.tm = m_tos.tlm = fz_identity;
        // Continues the numbering of the earlier content. Records drawn inside forms have ordinal
        // -1 and are left out of the counts, as they were when first walked. Text blocks continue
        // from the highest number, so a new BT opens a block no earlier record belongs to.
        for (const PageObjectRecord& object : m_objects) {
            if (object.ordinal >= 0 && object.type == IPageObject::Text) ++m_showCount;
            if (object.ordinal >= 0 && object.type == IPageObject::Image) ++m_imageCount;
            if (object.type == IPageObject::Text) m_block = std::max(m_block, object.shown->block);
        }
    }

    ~Walker() {
        // A path is still held here when the content ends or fails between building and painting
        // it; the same goes for a text clip without its ET.
        fz_drop_path(ctx(), m_path);
        fz_drop_path(ctx(), m_textClip);
    }
    // A copy would hold the same two raw paths and drop them a second time.
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    ObjectList& Objects() { return m_objects; }
    // Stops the interpreter once the page holds more objects than are kept.
    fz_cookie* Cookie() { return &m_cookie; }
    bool TooManyObjects() const { return m_tooMany; }
    GraphicsState& State() { return m_states.back(); }
    const GraphicsState& State() const { return m_states.back(); }
    fz_context* ctx() const { return m_context->get(); }

    void Save() { m_states.push_back(m_states.back()); }
    void Restore() {
        // A surplus Q is ignored: at the page level the initial state stays, inside a form the
        // state the form began with.
        if (m_states.size() > m_floor) m_states.pop_back();
    }
    // The new matrix applies first and the old one after it: under a scaling by 2, a cm that
    // translates by 10 moves things 20 units on the page.
    void Concat(const fz_matrix& m) { State().ctm = fz_concat(m, State().ctm); }

    void SetFont(const char* name, pdf_font_desc* font, float size) {
        // Takes a reference of its own, since the state and the records made from it outlast the
        // callback. The deleter holds the context by shared pointer, so the context still exists
        // when the last copy lets the font go.
        State().font = font ? FontPtr(pdf_keep_font(ctx(), font),
                                      [context = m_context](pdf_font_desc* f) {
                                          pdf_drop_font(context->get(), f);
                                      })
                            : nullptr;
        State().fontResource = name ? name : "";
        State().size = size;
    }

    void SetFillSpace(fz_colorspace* space) {
        State().fillSpace = space ? ColorspacePtr(fz_keep_colorspace(ctx(), space),
                                                  [context = m_context](fz_colorspace* s) {
                                                      fz_drop_colorspace(context->get(), s);
                                                  })
                                  : nullptr;
        // Selecting a colour space also resets the colour. Zeros would mean no ink in CMYK, hence
        // white, so its black component starts at 1. With a null space SetFill returns at once and
        // the colour stays.
        float initial[FZ_MAX_COLORS] = {};
        if (space && fz_colorspace_type(ctx(), space) == FZ_COLORSPACE_CMYK) initial[3] = 1;
        SetFill(space, initial);
    }
    // Converts to RGB; a colour MuPDF cannot convert keeps the previous one.
    void SetFill(fz_colorspace* space, const float* values) {
        if (!space) return;
        float rgb[3] = {0, 0, 0};
        bool converted = true;
        // The conversion can raise a MuPDF error. It is caught here so that one bad colour does
        // not end the walk.
        fz_context* const c = ctx();
        fz_try(c) {
            fz_convert_color(c, space, values, fz_device_rgb(c), rgb, nullptr,
                             fz_default_color_params);
        }
        fz_catch(c) {
            converted = false;
        }
        // Written from a temporary, so a conversion that stops halfway cannot leave a mixture of
        // old and new channels in the state.
        if (converted) std::copy(rgb, rgb + 3, State().rgb);
    }
    void SetFillValues(int n, const float* values) {
        // A space chosen with cs decides how the values are read. Without one the number of values
        // picks gray, RGB or CMYK, and any other number leaves the colour as it was.
        if (State().fillSpace) return SetFill(State().fillSpace.get(), values);
        if (n == 1) return SetFill(fz_device_gray(ctx()), values);
        if (n == 3) return SetFill(fz_device_rgb(ctx()), values);
        if (n == 4) SetFill(fz_device_cmyk(ctx()), values);
    }

    // Text positioning.
    pdf_text_object_state& Tos() { return m_tos; }

    // Records one show operator. `array` is set for TJ and null for the string operators, which
    // pass bytes instead. For ' and \" the caller has already moved to the new line and stored the
    // spacing, so the start of the pen and the distances measured here exclude the line move.
    void Show(const char* keyword, const unsigned char* bytes, std::size_t length, pdf_obj* array) {
        TextRun run;
        run.record.type = IPageObject::Text;
        run.keyword = keyword;
        run.record.shown = std::make_shared<ShownDetail>();
        run.record.shown->block = m_block;
        // The translation of the text matrix is the pen position. Rise is not in it, so LinkRuns
        // compares baselines rather than raised or lowered glyph origins.
        run.record.shown->penStart = fz_transform_point_xy(m_tos.tm.e, m_tos.tm.f, State().ctm);
        OperatorSignature signature(keyword);
        // The signature is taken from the keyword and the operand as content gives them, before
        // any code is decoded.
        if (!std::strcmp(keyword, "TJ"))
            signature.AddTextArray(ctx(), array);
        else
            signature.AddBytes(reinterpret_cast<const char*>(bytes), length);
        run.record.signature = signature.Value();
        const GraphicsState& state = State();
        // Settled once for the whole run: neither the rendering mode nor the hidden flag can
        // change within a single operator.
        run.visible = state.render != 3 && state.render != 7 && !Hidden();
        Reserve(run, array ? ArrayBytes(array) : length);
        if (array) {
            // Strings show glyphs, numbers shift the position, and elements of another type are
            // passed over.
            for (int i = 0, n = pdf_array_len(ctx(), array); i < n; ++i) {
                pdf_obj* item = pdf_array_get(ctx(), array, i);
                if (pdf_is_string(ctx(), item))
                    ShowBytes(run,
                              reinterpret_cast<const unsigned char*>(pdf_to_str_buf(ctx(), item)),
                              pdf_to_str_len(ctx(), item));
                else if (pdf_is_number(ctx(), item))
                    Adjust(run, pdf_to_real(ctx(), item));
            }
        } else {
            ShowBytes(run, bytes, length);
        }
        EndRun(run);
    }

    void AddImage(fz_image* image, const char* name) {
        PageObjectRecord record;
        record.type = IPageObject::Image;
        // Only images of the page's own content are numbered. Hidden ones count as well, so the
        // ordinal stays the image's place among the image operators; one drawn in a form gets -1
        // and leaves the counter alone.
        record.ordinal = m_depth == 0 ? m_imageCount++ : -1;
        record.drawn = !Hidden();
        record.liftable = record.ordinal >= 0 && record.drawn;
        record.shown = std::make_shared<ShownDetail>();
        record.shown->imageName = name ? name : "";
        record.shown->pageResources = m_pageResources;
        // An inline image has no resource name, so its signature rests on the keyword BI alone.
        OperatorSignature signature(name ? "Do" : "BI");
        if (name) signature.AddBytes(name, std::strlen(name));
        record.signature = signature.Value();
        // PDF draws an image into the unit square. With the matrix 200 0 0 100 50 60 the box runs
        // from 50 to 250 across and from 60 to 160 up.
        record.box = ToRect(fz_transform_rect(fz_unit_rect, State().ctm));
        record.matrix = ToMatrix(State().ctm);
        record.clip = State().clip;
        record.seeThrough = State().SeeThrough(State().alpha);
        // The record keeps its own reference to the image, together with the context needed to
        // drop it later.
        record.shown->image = std::shared_ptr<fz_image>(
            fz_keep_image(ctx(), image),
            [context = m_context](fz_image* i) { fz_drop_image(context->get(), i); });
        Keep(std::move(record));
    }

    // Adds to the path being built; `op` as content names it ('m', 'l', 'c', 'v', 'y' or 'h'),
    // with its operands.
    void ExtendPath(char op, std::initializer_list<float> operands);
    // Ends the path being built; `painting` null when it is not painted. A clip it sets
    // takes effect after its painting.
    void EndPath(const Painting* painting);
    void SetClip(bool evenOdd) { m_clipPending = evenOdd ? 2 : 1; }
    void AddShape(IPageObject::Type type, const fz_rect& box,
                  std::shared_ptr<const PaintedPath> outline = nullptr) {
        PageObjectRecord record;
        record.type = type;
        record.box = ToRect(box);
        record.matrix = ToMatrix(State().ctm);
        record.clip = State().clip;
        record.outline = std::move(outline);
        record.seeThrough = State().SeeThrough(State().alpha);
        // A stroked path counts as see-through only when all it paints is. Fill alpha 0.5 with
        // stroke alpha 1 gives false, both at 0.5 give true, and a path that is stroked but not
        // filled depends on the stroke alpha alone.
        if (record.outline && record.outline->stroked)
            record.seeThrough = (!record.outline->filled || record.seeThrough) &&
                                State().SeeThrough(State().strokeAlpha);
        Keep(std::move(record));
    }

    bool BeginForm(pdf_obj* form, pdf_obj* callerResources, pdf_obj*& resources);
    void ProcessForm(pdf_processor* proc, pdf_obj* form, pdf_obj* resources);
    void EndForm();
    void SetProcessor(pdf_processor* proc) { m_proc = proc; }
    void BeginTextBlock() {
        // LinkRuns joins runs of equal block number only, so a new number keeps the shows of
        // separate BT blocks apart.
        ++m_block;
        pdf_tos_set_matrix(&m_tos, 1, 0, 0, 1, 0, 0);
    }
    // Glyphs shown to clip clip what follows the text block.
    void EndTextBlock() {
        // The glyph list and the rewritable flag are reset before the early return below, so
        // nothing carries over into the next text block.
        std::vector<ClipGlyph> glyphs = std::move(m_textClipGlyphs);
        m_textClipGlyphs.clear();
        const bool rewritable = std::exchange(m_textClipRewritable, true);
        if (!m_textClip) return;
        // One glyph that cannot be shown again makes the list incomplete, so all of it is given
        // up. The clip keeps its outline path either way.
        if (!rewritable) glyphs.clear();
        // The exchange passes the path on and leaves null behind, so the destructor does not drop
        // it too.
        PushClip(PagePath(m_context, std::exchange(m_textClip, nullptr)), false, std::move(glyphs));
    }
    // The resources what is walked now draws with.
    void SetResources(pdf_obj* resources) { m_resources = resources; }

private:
    // MuPDF's interpreter raises `hidden` while it runs marked content whose optional content
    // group is switched off. m_proc is null until Walk sets it.
    bool Hidden() const { return m_proc && m_proc->hidden; }
    // Adds a link in front of the current clip instead of intersecting the two. Records made
    // earlier keep pointing at the link they were drawn under, and Q returns to the outer one
    // simply by dropping the state.
    void PushClip(PagePath path, bool evenOdd, std::vector<ClipGlyph> glyphs = {}) {
        auto clip = std::make_shared<ClipArea>();
        clip->outer = State().clip;
        clip->path = std::move(path);
        clip->evenOdd = evenOdd;
        clip->glyphs = std::move(glyphs);
        State().clip = std::move(clip);
    }
    void AddToTextClip(pdf_font_desc* font, int cid, unsigned int code, int codeLength,
                       const fz_matrix& trm);
    void Keep(PageObjectRecord&& record) {
        // Object number 100000 is still kept; the next one sets the abort flag. The interpreter
        // then stops without an error, so Walk has to look at m_tooMany to tell a cut list from a
        // complete one.
        if (m_objects.size() >= kMaxObjects) {
            m_tooMany = true;
            m_cookie.abort = 1;
            return;
        }
        m_objects.push_back(std::move(record));
    }

    // A page of small runs holds some hundred thousand of them: their glyphs and cells take no
    // more memory than they fill, which also spares the first read of such a page most of its
    // allocations and fresh pages.
    std::size_t ArrayBytes(pdf_obj* array) const;
    void Reserve(TextRun& run, std::size_t bytes) const;
    void ShowBytes(TextRun& run, const unsigned char* s, std::size_t length);
    void ShowGlyph(TextRun& run, int cid, unsigned int code, int codeLength);
    void Shift(TextRun& run, float shift);
    void Adjust(TextRun& run, float number);
    void Move(TextRun& run, float tx, float ty);
    void CloseCell(TextRun& run);
    void EndRun(TextRun& run);
    std::string Replacement(const TextRun& run) const;
    std::shared_ptr<const ShownFont> FontOf(const GraphicsState& state);

    std::shared_ptr<EngineContext> m_context;
    pdf_document* m_doc;
    pdf_processor* m_proc = nullptr;
    // The last element is the current state.
    std::vector<GraphicsState> m_states;
    std::size_t m_floor = 1;  // a Q never pops below the state a form was entered with
    // Text matrix and line matrix. q and Q leave them alone; a form's frame saves them instead.
    pdf_text_object_state m_tos = {};
    // Page-space box of the points of the path being built, control points included and line width
    // left out.
    fz_rect m_pathBox = fz_empty_rect;
    fz_path* m_path = nullptr;      // the path being built, page space
    int m_clipPending = 0;          // 1: W, 2: W*, set on the path being built
    fz_path* m_textClip = nullptr;  // glyphs the text block shows to clip
    std::vector<ClipGlyph> m_textClipGlyphs;
    bool m_textClipRewritable = true;  // every one of them can be shown again
    // Borrowed from the document; AddToTextClip looks the current font's name up in it.
    pdf_obj* m_resources = nullptr;
    int m_depth = 0;
    int m_block = 0;
    // What entering a form changed, restored when it ends.
    struct FormFrame {
        int number = 0;
        std::size_t floor = 0;
        pdf_text_object_state tos = {};
        bool pageResources = true;
        pdf_obj* resources = nullptr;
    };
    // One frame for each form being walked, so its size equals m_depth.
    std::vector<FormFrame> m_forms;
    // Object numbers of the forms being walked, which stop a form from drawing itself, directly or
    // through another.
    std::set<int> m_openForms;
    // Ordinal of the next show in the page's own content.
    int m_showCount = 0;
    int m_imageCount = 0;
    bool m_pageResources = true;  // what is drawn now resolves names in the page's resources
    // The resource name is part of the key because one font may be listed under several names. The
    // raw pointer is sound as a key because the ShownFont stored with it holds the font, so its
    // address cannot go to another font meanwhile.
    std::map<std::pair<pdf_font_desc*, std::string>, std::shared_ptr<const ShownFont>> m_fonts;
    ObjectList m_objects;
    // Shared by the page's run and the nested runs of forms, so an abort raised inside a form
    // stops the outer content as well.
    fz_cookie m_cookie = {};
    bool m_tooMany = false;
};

std::size_t Walker::ArrayBytes(pdf_obj* array) const {
    std::size_t bytes = 0;
    for (int i = 0, n = pdf_array_len(ctx(), array); i < n; ++i)
        bytes += pdf_to_str_len(ctx(), pdf_array_get(ctx(), array, i));
    return bytes;
}

// A code takes a byte at least: the bytes bound the glyphs.
void Walker::Reserve(TextRun& run, std::size_t bytes) const {
    run.record.shown->glyphs.reserve(bytes);
    // Only a visible run opens cells, so an invisible one needs no room for them.
    if (run.visible) run.record.shown->cells.reserve(bytes);
}

void Walker::ShowBytes(TextRun& run, const unsigned char* s, std::size_t length) {
    pdf_font_desc* font = State().font.get();
    // Without a font or its encoding the codes cannot be split. The run then ends with no glyph
    // and no movement, and EndRun makes it not liftable.
    if (!font || !font->encoding) return;
    unsigned char* at = const_cast<unsigned char*>(s);
    unsigned char* const end = at + length;
    while (at < end) {
        unsigned int code = 0;
        // The encoding decides how many bytes form a code, so one- and two-byte codes may
        // alternate within a string.
        const int width = pdf_decode_cmap(font->encoding, at, end, &code);
        // A step of zero would keep the loop at the same byte forever.
        if (width <= 0) break;
        at += width;
        const int cid = pdf_lookup_cmap(font->encoding, code);
        // A code without a CID shows nothing, but its bytes are already consumed, so decoding goes
        // on with the next code.
        if (cid >= 0) ShowGlyph(run, cid, code, width);
        // PDF applies word spacing to the single-byte code 32 alone, not to a two-byte code of the
        // same value. It comes after the glyph, so it counts towards that glyph's cell.
        if (code == 32 && width == 1) Shift(run, State().wordSpace);
    }
}

void Walker::Move(TextRun& run, float tx, float ty) {
    // The translation goes in front of the text matrix, so tx and ty are in text space and are
    // scaled and turned by the matrix. The same amounts feed the run's totals, from which
    // Replacement is built, and the open cell; changing m_tos.tm elsewhere during a show would let
    // them drift apart.
    m_tos.tm = fz_pre_translate(m_tos.tm, tx, ty);
    run.dx += tx;
    run.dy += ty;
    run.cellDx += tx;
    run.cellDy += ty;
}

// Moves the text position along the writing direction by `shift` in unscaled text space.
void Walker::Shift(TextRun& run, float shift) {
    const GraphicsState& state = State();
    if (state.font && state.font->wmode == 1) return Move(run, 0, shift);
    Move(run, shift * state.scale, 0);
}

// A TJ number: moves the text position by number / 1000 of the font size, against the
// writing direction. A wide gap reads as a word space.
void Walker::Adjust(TextRun& run, float number) {
    // At size 12 the number -250 gives a shift of 3 units forward, before horizontal scaling; a
    // positive number pulls the next glyph back.
    Shift(run, -number * State().size * 0.001f);
    const bool vertical = State().font && State().font->wmode == 1;
    // The number is compared before it is scaled, so the threshold is the same at every font size.
    // A gap ahead of the first text adds no space here; LinkRuns judges the distance between two
    // shows.
    if (!vertical && number <= -kSpaceGap && !run.record.shown->text.empty())
        run.spacePending = true;
}

void Walker::ExtendPath(char op, std::initializer_list<float> operands) {
    // Operands are transformed by the matrix in force now, because a cm may come between path
    // operators and the path is kept in page space.
    fz_point p[3] = {};
    const float* xy = operands.begin();
    for (std::size_t i = 0; i < std::min<std::size_t>(operands.size() / 2, 3); ++i) {
        p[i] = fz_transform_point_xy(xy[2 * i], xy[2 * i + 1], State().ctm);
        // Control points count too. A curve stays within the hull of its points, so the box may be
        // larger than the curve but does not cut it off.
        m_pathBox = fz_include_point_in_rect(m_pathBox, p[i]);
    }
    fz_context* const c = ctx();
    RunGuarded(c, "Cannot record a path", ErrorCode::Page, [&] {
        if (!m_path) m_path = fz_new_path(c);
        switch (op) {
            case 'm':
                fz_moveto(c, m_path, p[0].x, p[0].y);
                break;
            case 'l':
                fz_lineto(c, m_path, p[0].x, p[0].y);
                break;
            case 'c':
                fz_curveto(c, m_path, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                break;
            case 'v':
                fz_curvetov(c, m_path, p[0].x, p[0].y, p[1].x, p[1].y);
                break;
            case 'y':
                fz_curvetoy(c, m_path, p[0].x, p[0].y, p[1].x, p[1].y);
                break;
            default:
                fz_closepath(c, m_path);
        }
    });
}

void Walker::EndPath(const Painting* painting) {
    // Handing the path over leaves the member null, so the next path operator starts a new one.
    const PagePath path = m_path ? PagePath(m_context, std::exchange(m_path, nullptr)) : PagePath();
    if (painting && !fz_is_empty_rect(m_pathBox) && !Hidden()) {
        auto outline = std::make_shared<PaintedPath>();
        outline->path = path;
        outline->filled = painting->fill;
        outline->evenOdd = painting->evenOdd;
        outline->stroked = painting->stroke;
        // A line of no width is drawn as thin as the device can; a click meets it within reach.
        const fz_matrix& m = State().ctm;
        // The root of the determinant averages the enlargement over both axes. A matrix scaling by
        // 4 across and 1 up gives 2, so a line of width 3 is reached up to 0.5 * 3 * 2 = 3 units
        // from its middle.
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        outline->reach = std::max(0.5, 0.5 * State().lineWidth * scale);
        AddShape(IPageObject::Path, m_pathBox, std::move(outline));
    }
    // The box and the pending clip are cleared whether or not the path was painted, so a W cannot
    // carry over to a later path. A W without any path sets no clip.
    m_pathBox = fz_empty_rect;
    if (m_clipPending && path) PushClip(path, m_clipPending == 2);
    m_clipPending = 0;
}

// Adds the glyph's outline, or its box when it has none, to the text block's clip, and the
// glyph as it can be shown again: in its font by its code, when the font is a resource and
// writes horizontally.
void Walker::AddToTextClip(pdf_font_desc* font, int cid, unsigned int code, int codeLength,
                           const fz_matrix& trm) {
    if (!font || !font->font) return;
    fz_context* const c = ctx();
    // Looked up by name in the resources now in use, those of the form or those of the page; the
    // pointer is borrowed until a glyph keeps it below.
    pdf_obj* resource = nullptr;
    RunGuarded(c, "Cannot record a text clip", ErrorCode::Page, [&] {
        resource = pdf_dict_gets(c, pdf_dict_get(c, m_resources, PDF_NAME(Font)),
                                 State().fontResource.c_str());
    });
    // After the first glyph that cannot be shown again, later ones are not collected, since
    // EndTextBlock gives the whole list up anyway.
    if (resource && font->wmode == 0 && m_textClipRewritable) {
        ClipGlyph glyph;
        glyph.font = std::shared_ptr<pdf_obj>(
            pdf_keep_obj(c, resource),
            [context = m_context](pdf_obj* o) { pdf_drop_obj(context->get(), o); });
        // Writes the code back high byte first in its original length: code 0x41 read from two
        // bytes becomes 00 41, which a shorter form would not decode to.
        for (int i = codeLength - 1; i >= 0; --i) glyph.code += char((code >> (8 * i)) & 0xFF);
        glyph.trm = trm;
        m_textClipGlyphs.push_back(std::move(glyph));
    } else {
        m_textClipRewritable = false;
    }
    RunGuarded(c, "Cannot record a text clip", ErrorCode::Page, [&] {
        fz_path* glyph = nullptr;
        // Keeps the pointer's value dependable after MuPDF's longjmp, so that fz_always drops the
        // outline that was really made.
        fz_var(glyph);
        fz_try(c) {
            const int gid = pdf_font_cid_to_gid(c, font, cid);
            if (!m_textClip) m_textClip = fz_new_path(c);
            glyph = fz_outline_glyph(c, font->font, gid, trm);
            // A glyph without an outline, such as one of a Type 3 font, adds its box. The box is
            // measured untransformed and then mapped as a quad, so turned text gets a turned box
            // and not its larger upright bounds.
            if (glyph) {
                AppendPath(c, m_textClip, glyph);
            } else {
                AppendQuad(
                    c, m_textClip,
                    fz_transform_quad(
                        fz_quad_from_rect(fz_bound_glyph(c, font->font, gid, fz_identity)), trm));
            }
        }
        fz_always(c) {
            fz_drop_path(c, glyph);
        }
        fz_catch(c) {
            fz_rethrow(c);
        }
    });
}

void Walker::CloseCell(TextRun& run) {
    // Nothing is open before the first glyph or in an invisible run. In a visible run each glyph
    // opens a cell and the next glyph or EndRun closes it, so cells and glyphs correspond by
    // index.
    if (!run.cellOpen) return;
    run.cellOpen = false;
    const GraphicsState& state = State();
    const bool vertical = state.font && state.font->wmode == 1;
    fz_rect cell;
    if (vertical) {
        // In vertical writing the cell lies half the font size to either side of the column and
        // follows the movement, which is usually downward and so negative.
        cell = {-0.5f * state.size, std::min(0.f, run.cellDy), 0.5f * state.size,
                std::max(0.f, run.cellDy)};
    } else {
        // A gap wider than a word space belongs to no glyph.
        const float reach = std::min(run.cellDx, run.cellOwn + std::fabs(state.size * state.scale));
        // At size 10 and scale 1, a glyph advancing 5 and followed by a shift of 25 has moved 30,
        // but its reach is min(30, 5 + 10) = 15. Movement to the left makes the reach negative;
        // the min and max then lay the cell on that side of the origin. Rise is added here because
        // the text matrix does not contain it.
        cell = {std::min(0.f, reach), state.rise - kCellBelow * std::fabs(state.size),
                std::max(0.f, reach), state.rise + kCellAbove * std::fabs(state.size)};
    }
    run.record.shown->cells.push_back(
        fz_transform_quad(fz_quad_from_rect(cell), fz_concat(run.cellStart, state.ctm)));
}

void Walker::ShowGlyph(TextRun& run, int cid, unsigned int code, int codeLength) {
    // Must come first: the movement gathered since the previous glyph is complete now, and it is
    // reset further down.
    CloseCell(run);
    GraphicsState& state = State();
    pdf_font_desc* font = state.font.get();
    // The values are matched to MuPDF's fields by position, so their order has to follow
    // pdf_text_state.
    pdf_text_state text = {state.charSpace, state.wordSpace, state.scale, state.leading, font,
                           state.size,      state.render,    state.rise};
    fz_matrix trm = fz_identity;
    fz_rect ink = fz_empty_rect;
    fz_context* const c = ctx();
    // Cleared so that a failure below leaves an advance of zero and not that of the glyph before.
    m_tos.char_tx = m_tos.char_ty = 0;
    fz_try(c) {
        // Works out the glyph's matrix, box and advance without moving the text matrix; Move does
        // that at the end.
        pdf_tos_make_trm(c, &m_tos, &text, font, cid, &trm);
        ink = m_tos.char_bbox;
    }
    fz_catch(c) {
        ink = fz_empty_rect;
    }
    const float tx = m_tos.char_tx;
    const float ty = m_tos.char_ty;

    PageObjectRecord& record = run.record;
    ShownGlyph glyph;
    int ucs[8] = {};
    const int count = UnicodeOf(*font, cid, ucs);
    // A space is added only between two characters that are not spaces themselves, so a gap beside
    // a real space does not double it.
    glyph.spaceBefore = run.spacePending && !IsSpace(ucs[0]) && !record.shown->text.empty() &&
                        !IsSpace(record.shown->text.back());
    if (glyph.spaceBefore) record.shown->text += u' ';
    run.spacePending = false;
    // Measured after the added space, so `chars` covers what the glyph itself stands for and
    // spaceBefore tells of the extra one.
    const std::size_t before = record.shown->text.size();
    for (int i = 0; i < count; ++i) AppendUtf16(record.shown->text, ucs[i]);
    // Counted in UTF-16 units: a ligature mapped to two letters gives 2, as does one character
    // beyond the basic plane, and a glyph without a mapping gives 0.
    glyph.chars = std::uint8_t(record.shown->text.size() - before);

    const fz_point origin = fz_transform_point_xy(trm.e, trm.f, state.ctm);
    // The first glyph sets the size and placement for the whole record.
    if (record.shown->glyphs.empty()) {
        // The length of the matrix's vertical axis is the size really in effect: Tf with size 1
        // under a text matrix scaling by 12 gives 12, and the placement is then reduced to scale
        // 1. Thus size and matrix together do not count the scaling twice.
        const float size = std::hypot(trm.c, trm.d);
        record.shown->fontSize = size;
        fz_matrix placement = trm;
        if (size > 0) placement = fz_pre_scale(placement, 1 / size, 1 / size);
        placement.e = trm.e;
        placement.f = trm.f;
        record.matrix = ToMatrix(fz_concat(placement, state.ctm));
    }
    glyph.x = origin.x;
    glyph.y = origin.y;
    glyph.cid = cid;
    glyph.code = code;
    glyph.codeLength = std::uint8_t(codeLength);
    record.shown->glyphs.push_back(glyph);
    // Modes 4 to 7 clip. This does not depend on run.visible, because mode 7 paints nothing and
    // still clips.
    if (state.render >= 4 && !Hidden())
        AddToTextClip(font, cid, code, codeLength, fz_concat(trm, state.ctm));
    if (run.visible) {
        if (!fz_is_empty_rect(ink))
            run.ink = fz_union_rect(run.ink, fz_transform_rect(ink, state.ctm));
        run.cellOpen = true;
        // Has to be read before Move below, while the text matrix still stands at this glyph's
        // origin.
        run.cellStart = m_tos.tm;
        run.cellOwn = tx;
        run.cellDx = 0;
        run.cellDy = 0;
    }
    // Comes after the cell's distances are set to zero, so that the glyph's own advance is the
    // first thing added to them.
    Move(run, tx, ty);
}

// Writes operators that paint nothing but leave the text state and position as the show left them,
// so that text after it stays in place. The result is empty when a movement cannot be expressed,
// and EndRun then makes the show not liftable.
std::string Walker::Replacement(const TextRun& run) const {
    const GraphicsState& state = State();
    const bool vertical = state.font && state.font->wmode == 1;
    const float moved = vertical ? run.dy : run.dx;
    // A TJ number counts thousandths of the font size, after scaling in horizontal writing. A
    // movement of 30 at size 12 and scale 1 becomes -2500, which Adjust turns back into 30. With a
    // size or scale of zero no number would do.
    const float unit = vertical ? state.size : state.size * state.scale;
    std::string shift;
    if (std::fabs(moved) < 1e-6f)
        shift = "[] TJ";
    else if (unit != 0)
        shift = "[" + PdfNumber(-double(moved) * 1000 / unit) + "] TJ";
    else
        return {};
    // The ' operator moves to the next line before it shows. The measured distance leaves that
    // out, so T* has to supply it.
    if (!std::strcmp(run.keyword, "'")) return "T* " + shift;
    // The \" operator also sets word and character spacing, which last beyond the show and so must
    // still be set. The state already holds them, because OnDquote stores them before calling
    // Show.
    if (!std::strcmp(run.keyword, "\""))
        return PdfNumber(state.wordSpace) + " Tw " + PdfNumber(state.charSpace) + " Tc T* " + shift;
    return shift;
}

// One description per font and resource name, shared by every text shown in it.
std::shared_ptr<const ShownFont> Walker::FontOf(const GraphicsState& state) {
    if (!state.font || !state.font->font) return nullptr;
    // A reference into the map: a new key starts as null and is filled at the end, so a failure in
    // between leaves null and the next call tries again.
    auto& known = m_fonts[{state.font.get(), state.fontResource}];
    if (known) return known;
    auto font = std::make_shared<ShownFont>();
    fz_font* face = state.font->font;
    font->resourceName = state.fontResource;
    font->desc = state.font;
    font->name = WithoutSubsetTag(fz_font_name(ctx(), face));
    font->bold = fz_font_is_bold(ctx(), face);
    font->italic = fz_font_is_italic(ctx(), face);
    const RecordedFont named(font->name, font->bold, font->italic);
    font->family = named.GetFamilyName();
    font->style = named.GetStyleName();
    known = std::move(font);
    return known;
}

void Walker::EndRun(TextRun& run) {
    // Closes the last glyph's cell, which thereby takes in any shift that ends the array.
    CloseCell(run);
    PageObjectRecord& record = run.record;
    const GraphicsState& state = State();
    // Includes word spacing and shifts after the last glyph, so it is where a following show would
    // start.
    record.shown->penEnd = fz_transform_point_xy(m_tos.tm.e, m_tos.tm.f, state.ctm);
    if (!fz_is_empty_rect(run.ink)) record.box = ToRect(run.ink);
    // Invisible and hidden shows are numbered too, so the ordinal stays the show's place among the
    // page's own show operators. Those in forms get -1.
    record.ordinal = m_depth == 0 ? m_showCount++ : -1;
    record.clip = state.clip;
    record.seeThrough = state.SeeThrough(state.alpha);
    record.shown->replacement = Replacement(run);
    record.shown->font = FontOf(state);
    // Clamps before rounding, so a component outside 0 to 1 cannot leave the range 0 to 255; 0.5
    // becomes 128. The unrounded colour is kept beside it in `rgb`.
    auto channel = [](float v) { return std::int32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    std::copy(state.rgb, state.rgb + 3, record.shown->rgb);
    record.shown->color = {channel(state.rgb[0]), channel(state.rgb[1]), channel(state.rgb[2]),
                           channel(state.alpha)};
    const bool type3 = state.font && state.font->font && fz_font_t3_procs(ctx(), state.font->font);
    // Modes from 3 up are excluded: 3 and 7 paint nothing, and taking out a clipping show would
    // change what is drawn after its text block.
    record.liftable = record.ordinal >= 0 && run.visible && state.render < 3 && !type3 &&
                      record.shown->font && !record.shown->replacement.empty() &&
                      !record.shown->glyphs.empty();
    if (!run.visible) record.shown->cells.clear();
    // Codes of several bytes leave room over.
    record.shown->glyphs.shrink_to_fit();
    record.shown->cells.shrink_to_fit();
    Keep(std::move(record));
}

// The C++ side of entering a form; false when it is not entered (too deep, or drawing itself).
bool Walker::BeginForm(pdf_obj* form, pdf_obj* callerResources, pdf_obj*& resources) {
    fz_context* const c = ctx();
    const int number = pdf_to_num(c, form);
    // A direct object has number 0 and cannot be recognised when it recurs; for it the depth limit
    // alone ends a recursion.
    if (m_depth >= kMaxFormDepth || (number && m_openForms.count(number))) return false;
    // The frame is filled before anything changes, since EndForm puts back exactly these values.
    FormFrame frame;
    frame.number = number;
    frame.floor = m_floor;
    frame.tos = m_tos;
    frame.pageResources = m_pageResources;
    frame.resources = m_resources;
    m_forms.push_back(frame);
    m_openForms.insert(number);
    Save();
    // Matrix comes before BBox: the box is given in the form's own space and needs the combined
    // matrix to reach page space. It is pushed as a quad, so a turned form clips to a turned box.
    Concat(pdf_dict_get_matrix(c, form, PDF_NAME(Matrix)));
    const fz_rect bbox = pdf_dict_get_rect(c, form, PDF_NAME(BBox));
    PushClip(QuadPath(m_context, fz_transform_quad(fz_quad_from_rect(bbox), State().ctm)), false);
    // Raised after Save, so a surplus Q in the form cannot pop the state that holds its matrix and
    // clip.
    m_floor = m_states.size();
    ++m_depth;
    resources = pdf_dict_get(c, form, PDF_NAME(Resources));
    // A form without resources of its own draws with its caller's.
    if (!resources)
        resources = callerResources;
    else
        m_pageResources = false;
    m_resources = resources;
    return true;
}

// Runs the form's content; what it cannot draw is skipped, as the renderer skips it.
void Walker::ProcessForm(pdf_processor* proc, pdf_obj* form, pdf_obj* resources) {
    fz_context* const c = ctx();
    fz_try(c) {
        // Runs the same processor again, nested in the page's run, so the form's operators reach
        // this walker. An error ends the form only: what it recorded so far stays, and the content
        // after it is still walked.
        pdf_process_contents(c, proc, m_doc, resources, form, &m_cookie);
    }
    fz_catch(c) {
        fz_warn(c, "cannot read a form XObject: %s", fz_caught_message(c));
    }
}

void Walker::EndForm() {
    const FormFrame frame = m_forms.back();
    m_forms.pop_back();
    --m_depth;
    m_openForms.erase(frame.number);
    m_tos = frame.tos;
    // Discards states the form left open. If there were 3 states before the form, Save made 4 and
    // the floor is 4; two open q make 6, which is cut to 4. Restore can pop that last one only
    // after the old floor is back, so it has to come last.
    m_states.resize(m_floor);
    m_floor = frame.floor;
    m_pageResources = frame.pageResources;
    m_resources = frame.resources;
    Restore();
}

// Callbacks run inside MuPDF, which unwinds by longjmp: no C++ exception may leave them, so
// every C++ failure becomes a MuPDF error once nothing with a destructor is alive.
template <class Work>
void Guarded(fz_context* ctx, pdf_processor* proc, Work&& work) {
    Walker& walker = *reinterpret_cast<WalkProcessor*>(proc)->walker;
    int failure = FZ_ERROR_NONE;
    try {
        work(walker);
    } catch (const std::bad_alloc&) {
        failure = FZ_ERROR_MEMORY;
    } catch (...) {
        failure = FZ_ERROR_GENERIC;
    }
    if (failure != FZ_ERROR_NONE) fz_throw(ctx, failure, "cannot record the page's objects");
}

// Expects `ctx` and `proc` among the callback's parameters. The body is one macro argument, so a
// comma in it must stand inside parentheses; braces alone do not protect it.
#define WALK(body) Guarded(ctx, proc, [&](Walker& w) { body; })

void OnQ(fz_context* ctx, pdf_processor* proc) {
    WALK(w.Save());
}
void OnRestore(fz_context* ctx, pdf_processor* proc) {
    WALK(w.Restore());
}
void OnCm(fz_context* ctx, pdf_processor* proc, float a, float b, float c, float d, float e,
          float f) {
    WALK(w.Concat(fz_make_matrix(a, b, c, d, e, f)));
}

void OnMoveTo(fz_context* ctx, pdf_processor* proc, float x, float y) {
    WALK(w.ExtendPath('m', {x, y}));
}
void OnLineTo(fz_context* ctx, pdf_processor* proc, float x, float y) {
    WALK(w.ExtendPath('l', {x, y}));
}
void OnCurve(fz_context* ctx, pdf_processor* proc, float x1, float y1, float x2, float y2, float x3,
             float y3) {
    WALK(w.ExtendPath('c', {x1, y1, x2, y2, x3, y3}));
}
void OnCurveV(fz_context* ctx, pdf_processor* proc, float x2, float y2, float x3, float y3) {
    WALK(w.ExtendPath('v', {x2, y2, x3, y3}));
}
void OnCurveY(fz_context* ctx, pdf_processor* proc, float x1, float y1, float x3, float y3) {
    WALK(w.ExtendPath('y', {x1, y1, x3, y3}));
}
void OnClose(fz_context* ctx, pdf_processor* proc) {
    WALK(w.ExtendPath('h', {}));
}
void OnRect(fz_context* ctx, pdf_processor* proc, float x, float y, float width, float height) {
    // Each corner is transformed separately, so under a turned matrix the path is the turned
    // rectangle and not its bounds.
    WALK(w.ExtendPath('m', {x, y}); w.ExtendPath('l', {x + width, y});
         w.ExtendPath('l', {x + width, y + height}); w.ExtendPath('l', {x, y + height});
         w.ExtendPath('h', {}));
}
// One instance for each painting operator, picked in NewWalkProcessor. Those that close do so
// before EndPath hands the path on.
template <bool fill, bool evenOdd, bool stroke, bool close>
void OnPaint(fz_context* ctx, pdf_processor* proc) {
    static const Painting painting{fill, evenOdd, stroke};
    WALK(if (close) w.ExtendPath('h', {}); w.EndPath(&painting));
}
void OnEndPath(fz_context* ctx, pdf_processor* proc) {
    // Paints nothing, yet still ends the path and puts a pending W or W* into effect.
    WALK(w.EndPath(nullptr));
}
void OnW(fz_context* ctx, pdf_processor* proc) {
    WALK(w.SetClip(false));
}
void OnWstar(fz_context* ctx, pdf_processor* proc) {
    WALK(w.SetClip(true));
}
void OnLineWidth(fz_context* ctx, pdf_processor* proc, float width) {
    WALK(w.State().lineWidth = width);
}
void OnStrokeAlpha(fz_context* ctx, pdf_processor* proc, float alpha) {
    WALK(w.State().strokeAlpha = alpha);
}
void OnBlendMode(fz_context* ctx, pdf_processor* proc, const char* mode) {
    // A missing mode and Compatible both mean Normal, which lets nothing beneath show through.
    const bool normal = !mode || !std::strcmp(mode, "Normal") || !std::strcmp(mode, "Compatible");
    WALK(w.State().blended = !normal);
}
void OnSoftMask(fz_context* ctx, pdf_processor* proc, pdf_obj* mask, pdf_obj*, float*, int) {
    WALK(w.State().masked = mask != nullptr);
}

void OnBT(fz_context* ctx, pdf_processor* proc) {
    WALK(w.BeginTextBlock());
}
void OnET(fz_context* ctx, pdf_processor* proc) {
    WALK(w.EndTextBlock());
}
void OnTc(fz_context* ctx, pdf_processor* proc, float v) {
    WALK(w.State().charSpace = v);
}
void OnTw(fz_context* ctx, pdf_processor* proc, float v) {
    WALK(w.State().wordSpace = v);
}
void OnTz(fz_context* ctx, pdf_processor* proc, float v) {
    WALK(w.State().scale = v / 100);
}
void OnTL(fz_context* ctx, pdf_processor* proc, float v) {
    WALK(w.State().leading = v);
}
void OnTr(fz_context* ctx, pdf_processor* proc, int v) {
    WALK(w.State().render = v);
}
void OnTs(fz_context* ctx, pdf_processor* proc, float v) {
    WALK(w.State().rise = v);
}
void OnTf(fz_context* ctx, pdf_processor* proc, const char* name, pdf_font_desc* font, float size) {
    WALK(w.SetFont(name, font, size));
}
void OnTd(fz_context* ctx, pdf_processor* proc, float tx, float ty) {
    WALK(pdf_tos_translate(&w.Tos(), tx, ty));
}
void OnTD(fz_context* ctx, pdf_processor* proc, float tx, float ty) {
    // TD also sets the leading, with the sign turned: a move of 0 -14 sets it to 14, so a later T*
    // goes down by the same amount.
    WALK(w.State().leading = -ty; pdf_tos_translate(&w.Tos(), tx, ty));
}
void OnTm(fz_context* ctx, pdf_processor* proc, float a, float b, float c, float d, float e,
          float f) {
    WALK(pdf_tos_set_matrix(&w.Tos(), a, b, c, d, e, f));
}
void OnTstar(fz_context* ctx, pdf_processor* proc) {
    WALK(pdf_tos_newline(&w.Tos(), w.State().leading));
}
void OnTJ(fz_context* ctx, pdf_processor* proc, pdf_obj* array) {
    WALK(w.Show("TJ", nullptr, 0, array ? array : nullptr));
}
void OnTj(fz_context* ctx, pdf_processor* proc, char* s, size_t n) {
    WALK(w.Show("Tj", reinterpret_cast<unsigned char*>(s), n, nullptr));
}
void OnSquote(fz_context* ctx, pdf_processor* proc, char* s, size_t n) {
    // The line move comes first, so Show measures its start and distances on the new line.
    WALK(pdf_tos_newline(&w.Tos(), w.State().leading);
         w.Show("'", reinterpret_cast<unsigned char*>(s), n, nullptr));
}
void OnDquote(fz_context* ctx, pdf_processor* proc, float aw, float ac, char* s, size_t n) {
    WALK(w.State().wordSpace = aw; w.State().charSpace = ac;
         pdf_tos_newline(&w.Tos(), w.State().leading);
         w.Show("\"", reinterpret_cast<unsigned char*>(s), n, nullptr));
}

void OnCs(fz_context* ctx, pdf_processor* proc, const char*, fz_colorspace* space) {
    WALK(w.SetFillSpace(space));
}
void OnSc(fz_context* ctx, pdf_processor* proc, int n, float* color) {
    WALK(w.SetFillValues(n, color));
}
void OnG(fz_context* ctx, pdf_processor* proc, float g) {
    // Forgets the space chosen by cs, so that a following sc goes by the number of its values
    // again.
    WALK(w.SetFillSpace(nullptr); w.SetFill(fz_device_gray(ctx), &g));
}
void OnRg(fz_context* ctx, pdf_processor* proc, float r, float g, float b) {
    // Declared outside WALK because the commas of the list would split the macro's argument.
    const float rgb[3] = {r, g, b};
    WALK(w.SetFillSpace(nullptr); w.SetFill(fz_device_rgb(ctx), rgb));
}
void OnK(fz_context* ctx, pdf_processor* proc, float c, float m, float y, float k) {
    const float cmyk[4] = {c, m, y, k};
    WALK(w.SetFillSpace(nullptr); w.SetFill(fz_device_cmyk(ctx), cmyk));
}
void OnFillAlpha(fz_context* ctx, pdf_processor* proc, float alpha) {
    WALK(w.State().alpha = alpha);
}

void OnInlineImage(fz_context* ctx, pdf_processor* proc, fz_image* image, const char*) {
    WALK(w.AddImage(image, nullptr));
}
void OnImage(fz_context* ctx, pdf_processor* proc, const char* name, fz_image* image) {
    WALK(w.AddImage(image, name));
}
void OnShading(fz_context* ctx, pdf_processor* proc, const char*, fz_shade* shade) {
    fz_rect box = fz_empty_rect;
    // Bounding the shading can raise a MuPDF error by longjmp, so it is done outside WALK, where
    // no C++ object is alive to be skipped. A failure leaves the box empty and the shading is
    // still recorded.
    fz_try(ctx) {
        box =
            fz_bound_shade(ctx, shade, reinterpret_cast<WalkProcessor*>(proc)->walker->State().ctm);
    }
    fz_catch(ctx) {
        box = fz_empty_rect;
    }
    WALK(w.AddShape(IPageObject::Shading, box));
}
void OnForm(fz_context* ctx, pdf_processor* proc, const char*, pdf_obj* form,
            pdf_obj* callerResources) {
    Walker& walker = *reinterpret_cast<WalkProcessor*>(proc)->walker;
    bool entered = false;
    pdf_obj* resources = nullptr;
    WALK(entered = w.BeginForm(form, callerResources, resources));
    if (!entered) return;
    // Not wrapped in WALK: the nested run raises MuPDF errors and its callbacks bring their own
    // guards. ProcessForm catches what the form raises, so EndForm is reached and the entry
    // undone.
    walker.ProcessForm(proc, form, resources);
    WALK(w.EndForm());
}

#undef WALK

// Page-space font size of a text object.
double PageSize(const PageObjectRecord& record) {
    // A record with font size 12 under a page matrix scaling by 2 has a size of 24 here.
    return record.shown->fontSize * std::hypot(record.matrix.c, record.matrix.d);
}

bool SameStyle(const PageObjectRecord& a, const PageObjectRecord& b) {
    auto near = [](double x, double y) { return std::fabs(x - y) < 1e-3; };
    // Fonts are compared by pointer, which works because FontOf returns one shared description per
    // font and resource name. The matrix's translation is left out, since position is what
    // LinkRuns judges next.
    return a.shown->font == b.shown->font && near(a.shown->fontSize, b.shown->fontSize) &&
           a.shown->color.red == b.shown->color.red &&
           a.shown->color.green == b.shown->color.green &&
           a.shown->color.blue == b.shown->color.blue &&
           a.shown->color.alpha == b.shown->color.alpha && near(a.matrix.a, b.matrix.a) &&
           near(a.matrix.b, b.matrix.b) && near(a.matrix.c, b.matrix.c) &&
           near(a.matrix.d, b.matrix.d);
}

// Marks show operators that a reader sees as the continuation of the one before: same text
// block, same style, starting on its baseline where it stopped or one word space on.
// Records before `from` are linked already.
void LinkRuns(ObjectList& objects, std::size_t from) {
    // Starts at 1 at the least, because every record is compared with the one before it in the
    // list. An image or shape drawn between two shows therefore keeps them apart.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < objects.size(); ++i) {
        const PageObjectRecord& before = objects[i - 1];
        const PageObjectRecord& after = objects[i];
        if (before.type != IPageObject::Text || after.type != IPageObject::Text ||
            !before.liftable || !after.liftable || before.shown->block != after.shown->block ||
            !SameStyle(before, after))
            continue;
        const double size = PageSize(before);
        const double length = std::hypot(before.matrix.a, before.matrix.b);
        // Written as negated comparisons so that a NaN is turned away together with zero; below,
        // the direction is divided by this length.
        if (!(size > 0) || !(length > 0)) continue;
        const double ux = before.matrix.a / length;
        const double uy = before.matrix.b / length;
        const double dx = after.shown->penStart.x - before.shown->penEnd.x;
        const double dy = after.shown->penStart.y - before.shown->penEnd.y;
        // Splits the gap between the two shows into a part along the baseline and a part across
        // it, so turned text is judged like level text. At size 10 the next show may lie up to 0.5
        // off the baseline and start between 2 back and 10 ahead.
        const double along = dx * ux + dy * uy;
        const double across = -dx * uy + dy * ux;
        if (std::fabs(across) > 0.05 * size || along < -0.2 * size || along > 1.0 * size) continue;
        // The same 0.2 of the size that marks a word space within a TJ: at size 10 a gap of 2 or
        // more. As in ShowGlyph, none is added beside a space that is already there.
        const bool spaceBefore = along >= kSpaceGap / 1000 * size && !before.shown->text.empty() &&
                                 !after.shown->text.empty() &&
                                 !IsSpace(before.shown->text.back()) &&
                                 !IsSpace(after.shown->text.front());
        PageObjectRecord& linked = objects.Mutable(i);
        linked.joinsPrevious = true;
        linked.spaceBefore = spaceBefore;
    }
}

pdf_processor* NewWalkProcessor(fz_context* ctx, Walker* walker) {
    // MuPDF allocates the larger structure zeroed, with the plain processor at its head. Operators
    // not assigned below stay null and the interpreter passes over them, which is how stroke
    // colours, for one, go unrecorded.
    auto* proc = static_cast<WalkProcessor*>(pdf_new_processor(ctx, sizeof(WalkProcessor)));
    proc->walker = walker;
    pdf_processor& p = proc->super;
    // The usage by which MuPDF decides whether an optional content group is hidden, here as for
    // viewing on screen.
    p.usage = "View";
    p.op_q = OnQ;
    p.op_Q = OnRestore;
    p.op_cm = OnCm;
    p.op_w = OnLineWidth;
    p.op_gs_CA = OnStrokeAlpha;
    p.op_gs_BM = OnBlendMode;
    p.op_gs_SMask = OnSoftMask;
    p.op_m = OnMoveTo;
    p.op_l = OnLineTo;
    p.op_c = OnCurve;
    p.op_v = OnCurveV;
    p.op_y = OnCurveY;
    p.op_h = OnClose;
    p.op_re = OnRect;
    p.op_S = OnPaint<false, false, true, false>;
    p.op_s = OnPaint<false, false, true, true>;
    p.op_F = p.op_f = OnPaint<true, false, false, false>;
    p.op_fstar = OnPaint<true, true, false, false>;
    p.op_B = OnPaint<true, false, true, false>;
    p.op_Bstar = OnPaint<true, true, true, false>;
    p.op_b = OnPaint<true, false, true, true>;
    p.op_bstar = OnPaint<true, true, true, true>;
    p.op_n = OnEndPath;
    p.op_W = OnW;
    p.op_Wstar = OnWstar;
    p.op_BT = OnBT;
    p.op_ET = OnET;
    p.op_Tc = OnTc;
    p.op_Tw = OnTw;
    p.op_Tz = OnTz;
    p.op_TL = OnTL;
    p.op_Tf = OnTf;
    p.op_Tr = OnTr;
    p.op_Ts = OnTs;
    p.op_Td = OnTd;
    p.op_TD = OnTD;
    p.op_Tm = OnTm;
    p.op_Tstar = OnTstar;
    p.op_TJ = OnTJ;
    p.op_Tj = OnTj;
    p.op_squote = OnSquote;
    p.op_dquote = OnDquote;
    p.op_cs = OnCs;
    p.op_sc_color = OnSc;
    p.op_g = OnG;
    p.op_rg = OnRg;
    p.op_k = OnK;
    p.op_gs_ca = OnFillAlpha;
    p.op_BI = OnInlineImage;
    p.op_Do_image = OnImage;
    p.op_sh = OnShading;
    p.op_Do_form = OnForm;
    return &proc->super;
}

// Walks `contents` drawn with `resources` after what `before` lists.
std::optional<ObjectList> Walk(const std::shared_ptr<EngineContext>& context, pdf_document* doc,
                               pdf_obj* resources, pdf_obj* contents, ObjectList before) {
    fz_context* ctx = context->get();
    // Read before the list is moved into the walker, after which its size is no longer to be
    // relied on.
    const std::size_t walkedFrom = before.size();
    // Stands outside the guarded block: a MuPDF error jumps out of that block without running
    // destructors, and the walker must also outlive the processor that points to it.
    Walker walker(context, doc, std::move(before));
    walker.SetResources(resources);
    pdf_processor* proc = nullptr;
    RunGuarded(ctx, "Cannot list the page's objects", ErrorCode::Page, [&] {
        // `proc` is assigned inside the try and read in fz_always after a possible jump, so its
        // value has to be kept dependable.
        fz_var(proc);
        fz_try(ctx) {
            proc = NewWalkProcessor(ctx, &walker);
            walker.SetProcessor(proc);
            pdf_process_contents(ctx, proc, doc, resources, contents, walker.Cookie());
            pdf_close_processor(ctx, proc);
        }
        fz_always(ctx) {
            pdf_drop_processor(ctx, proc);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    // An aborted run returns normally, so the flag is the sign that objects are missing. The
    // partial list is withheld rather than returned as if it were complete.
    if (walker.TooManyObjects()) return std::nullopt;
    ObjectList& objects = walker.Objects();
    // Done once the walk is over; only records from walkedFrom on are examined, each against the
    // one before it.
    LinkRuns(objects, walkedFrom);
    // `objects` refers to the walker's member, so without the move the whole list would be copied.
    return std::move(objects);
}

}  // namespace

std::optional<ObjectList> WalkPageContent(const std::shared_ptr<EngineContext>& context,
                                          pdf_document* doc, pdf_obj* page) {
    pdf_obj* resources = nullptr;
    pdf_obj* contents = nullptr;
    RunGuarded(context->get(), "Cannot list the page's objects", ErrorCode::Page, [&] {
        // A page may take its resources from a parent node of the page tree, but its contents have
        // to be its own.
        resources = pdf_dict_get_inheritable(context->get(), page, PDF_NAME(Resources));
        contents = pdf_dict_get(context->get(), page, PDF_NAME(Contents));
    });
    return Walk(context, doc, resources, contents, ObjectList());
}

std::optional<ObjectList> WalkAppendedContent(const std::shared_ptr<EngineContext>& context,
                                              pdf_document* doc, pdf_obj* page, pdf_obj* appended,
                                              const ObjectList& before) {
    pdf_obj* resources = nullptr;
    RunGuarded(context->get(), "Cannot list the page's objects", ErrorCode::Page, [&] {
        resources = pdf_dict_get_inheritable(context->get(), page, PDF_NAME(Resources));
    });
    // The list goes in by value, so the walk adds to a copy and the caller's own list keeps its
    // length.
    return Walk(context, doc, resources, appended, before);
}

// Builds the record for a show that has been replaced by its shift. It keeps the ordinal, pen
// positions, block, clip, font and colour of the original, and carries over neither text nor
// glyphs nor cells.
PageObjectRecord HiddenShow(const PageObjectRecord& shown, std::uint64_t signature) {
    PageObjectRecord hidden;
    hidden.type = IPageObject::Text;
    hidden.ordinal = shown.ordinal;
    hidden.signature = signature;
    hidden.drawn = shown.drawn;
    hidden.clip = shown.clip;
    const ShownDetail& was = *shown.shown;
    // A new detail object, because the original's is shared and must not lose its text and glyphs.
    auto& now = *(hidden.shown = std::make_shared<ShownDetail>());
    now.font = was.font;
    now.color = was.color;
    std::copy(was.rgb, was.rgb + 3, now.rgb);
    // The stand-in shows with TJ: what it would stand in for is its shift alone.
    const std::size_t shift = was.replacement.rfind('[');
    if (shift != std::string::npos) now.replacement = was.replacement.substr(shift);
    now.block = was.block;
    now.penStart = was.penStart;
    now.penEnd = was.penEnd;
    return hidden;
}

}  // namespace Kestrix::PDF::Pdfium

// Run by hand over real documents (it reads files outside the repository, so it is no test):
//
// Lifts go through the program's engine bridge, as the page model's do, and the page model's text
// objects write them back.
//
//   docengine_sweep unchanged OUT FILE...  lifts every text run of every page and writes it
//       back unchanged, saves OUT/<name>, and compares each saved page with the original:
//       pixels at 72 dpi and every glyph's origin (0.01 pt).
//   docengine_sweep edit OUT FILE...       on a few lines per document changes one letter of
//       one word to a letter of about the same width from the same line, saves each edit as
//       OUT/<name>-<n>.pdf and prints what it edited, for checking with pdftotext -bbox,
//       pdffonts and qpdf (scripts/writeback-sweep.sh).
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>

#include "BridgeEdit.h"
#include "docengine/IBitmap.h"
#include "docengine/PageRenderer.h"
#include "docengine/PdfDocument.h"
#include "docengine/PdfiumInitializer.h"

namespace {

using namespace Kestrix::PDF::Pdfium;

struct Glyph {
    std::uint32_t c = 0;
    double x = 0;
    double y = 0;
    double width = 0;
};

std::vector<Glyph> GlyphsOf(IPage& page) {
    const auto text = page.GetTextObject();
    std::vector<Glyph> glyphs;
    for (int i = 0; i < text->GetSymbolCount(); ++i) {
        const SymbolDesc s = text->GetSymbol(i);
        if (s.charCode > ' ')
            glyphs.push_back({s.charCode, s.originX, s.originY, s.right - s.left});
    }
    return glyphs;
}

// Glyphs of `from` that `in` holds nowhere within 0.01 pt, each glyph of `in` used once.
int Moved(const std::vector<Glyph>& from, std::vector<Glyph> in) {
    std::multimap<std::uint32_t, const Glyph*> byCharacter;
    for (const Glyph& glyph : in) byCharacter.emplace(glyph.c, &glyph);
    int moved = 0;
    for (const Glyph& glyph : from) {
        auto [first, last] = byCharacter.equal_range(glyph.c);
        auto found = std::find_if(first, last, [&](const auto& entry) {
            return std::fabs(entry.second->x - glyph.x) < 0.01 &&
                   std::fabs(entry.second->y - glyph.y) < 0.01;
        });
        if (found == last)
            ++moved;
        else
            byCharacter.erase(found);
    }
    return moved;
}

QImage Render(IPage& page) {
    const Size size = page.GetSize();
    const int width = std::max(1, int(std::lround(size.width)));
    const int height = std::max(1, int(std::lround(size.height)));
    QImage image(width, height, QImage::Format_RGB32);
    auto bitmap =
        CreateBitmap(width, height, IBitmap::Bgrx, image.bits(), int(image.bytesPerLine()));
    bitmap->FillRect(0, 0, width, height, 0xFFFFFFFF);
    CreatePageRenderer()->Render(page, *bitmap, false);
    return image;
}

std::string Output(const std::string& folder, const std::string& file, const std::string& suffix) {
    return folder + "/" + QFileInfo(QString::fromStdString(file)).completeBaseName().toStdString() +
           suffix + ".pdf";
}

int Unchanged(const std::string& folder, const std::string& file) {
    const auto start = std::chrono::steady_clock::now();
    const std::string written = Output(folder, file, "");
    int pages = 0;
    int runs = 0;
    int refused = 0;
    {
        Bench::BridgeEdit document(file);
        pages = document.PageCount();
        for (int p = 0; p < pages; ++p) {
            for (const auto& [x, y] : document.RunStarts(std::uint32_t(p))) {
                try {
                    runs += document.LiftAndWriteBack(std::uint32_t(p), x, y).has_value();
                } catch (const std::exception& e) {
                    ++refused;
                    std::printf("  refused on page %d at %.1f,%.1f: %s\n", p + 1, x, y, e.what());
                }
            }
        }
        if (!document.SaveAs(written)) throw std::runtime_error("cannot save " + written);
    }
    PdfDocument original{Kestrix::ioPath(file), ""};
    PdfDocument saved{Kestrix::ioPath(written), ""};
    int differingPages = 0;
    int movedGlyphs = 0;
    for (int p = 0; p < pages; ++p) {
        auto before = original.GetPage(std::uint32_t(p));
        auto after = saved.GetPage(std::uint32_t(p));
        const bool differs = Render(*before) != Render(*after);
        const int moved = Moved(GlyphsOf(*before), GlyphsOf(*after));
        differingPages += differs;
        movedGlyphs += moved;
        if (differs || moved)
            std::printf("  page %d: pixels %s, %d glyphs moved\n", p + 1,
                        differs ? "differ" : "same", moved);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %d pages, %d runs, %d refused, %d pages differ, %d glyphs moved, %.1f s\n",
                file.c_str(), pages, runs, refused, differingPages, movedGlyphs, seconds);
    return differingPages + movedGlyphs + refused;
}

// One letter of a word of the run becomes the run's letter closest in width: the edit keeps
// the word's width nearly, so every other word of the line must stay put.
struct Edit {
    std::u16string from;
    std::u16string to;
    std::size_t at = 0;
};

std::optional<Edit> ChooseEdit(const std::u16string& text, const std::vector<Glyph>& lineGlyphs) {
    // Letters of the run itself, which its font is sure to have (other fonts of the line have
    // other widths), each as far as it moves the pen: from its origin to the next letter's,
    // the smallest seen, as kerning mostly narrows.
    std::map<char16_t, double> widths;
    for (std::size_t i = 0; i + 1 < lineGlyphs.size(); ++i) {
        const Glyph& glyph = lineGlyphs[i];
        const double advance = lineGlyphs[i + 1].x - glyph.x;
        if (glyph.c >= 0x80 || !std::isalpha(int(glyph.c)) || !(advance > 0) ||
            advance > 2 * glyph.width || text.find(char16_t(glyph.c)) == std::u16string::npos)
            continue;
        auto [known, added] = widths.emplace(char16_t(glyph.c), advance);
        if (!added) known->second = std::min(known->second, advance);
    }
    // The middle word of at least four letters.
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        while (end < text.size() && text[end] < 0x80 && std::isalpha(int(text[end]))) ++end;
        if (end - i >= 4) words.emplace_back(i, end);
        i = std::max(end, i + 1);
    }
    if (words.empty()) return std::nullopt;
    const auto [first, last] = words[words.size() / 2];
    const std::size_t at = first + 1;
    const char16_t old = text[at];
    if (!widths.count(old)) return std::nullopt;
    char16_t best = 0;
    for (const auto& [letter, width] : widths)
        if (letter != old &&
            (!best || std::fabs(width - widths[old]) < std::fabs(widths[best] - widths[old])))
            best = letter;
    if (!best) return std::nullopt;
    Edit edit;
    edit.from = text.substr(first, last - first);
    edit.to = edit.from;
    edit.to[at - first] = best;
    edit.at = first;
    return edit;
}

std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

int Edits(const std::string& folder, const std::string& file, int perDocument) {
    int made = 0;
    const int pages = PdfDocument{Kestrix::ioPath(file), ""}.GetPageCount();
    for (int n = 0; n < perDocument && n < pages; ++n) {
        const int p = int((long(n) * pages) / perDocument);
        Bench::BridgeEdit document(file);
        const auto starts = document.RunStarts(std::uint32_t(p));
        const auto glyphs =
            GlyphsOf(*PdfDocument{Kestrix::ioPath(file), ""}.GetPage(std::uint32_t(p)));
        for (std::size_t r = starts.size() / 3; r < starts.size(); ++r) {
            const auto [x, y] = starts[r];
            std::optional<Edit> chosen;
            std::u16string lifted;
            try {
                document.LiftAndWriteBack(std::uint32_t(p), x, y, [&](const std::u16string& text) {
                    std::vector<Glyph> line;
                    for (const Glyph& glyph : glyphs)
                        if (std::fabs(glyph.y - y) < 3) line.push_back(glyph);
                    chosen = ChooseEdit(text, line);
                    lifted = text;
                    if (!chosen) return text;
                    std::u16string edited = text;
                    edited.replace(chosen->at, chosen->from.size(), chosen->to);
                    return edited;
                });
            } catch (const std::exception& e) {
                std::printf("refused %s page %d: %s\n", file.c_str(), p + 1, e.what());
                break;
            }
            if (!chosen) {
                document.UndoLastHiding(std::uint32_t(p));
                continue;
            }
            const std::string written = Output(folder, file, "-" + std::to_string(n));
            document.SaveAs(written);
            std::printf("EDIT\t%s\t%s\t%d\t%.2f\t%.2f\t%s\t%s\t%s\n", file.c_str(), written.c_str(),
                        p + 1, x, y, Utf8(chosen->from).c_str(), Utf8(chosen->to).c_str(),
                        Utf8(lifted).c_str());
            ++made;
            break;
        }
    }
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s unchanged|edit OUT FILE...\n", argv[0]);
        return 2;
    }
    PdfiumInitializer::Instance().InitLibrary();
    const std::string mode = argv[1];
    const std::string folder = argv[2];
    int problems = 0;
    for (int i = 3; i < argc; ++i) {
        try {
            if (mode == "unchanged")
                problems += Unchanged(folder, argv[i]) > 0;
            else
                Edits(folder, argv[i], 3);
        } catch (const std::exception& e) {
            std::printf("%s: cannot be read: %s\n", argv[i], e.what());
        }
        std::fflush(stdout);
    }
    PdfiumInitializer::Instance().Uninitialize();
    return problems > 0 ? 1 : 0;
}

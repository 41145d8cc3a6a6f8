/*
 * Writes a PDF by hand, object after object, noting where each one starts so that the closing
 * cross-reference table can point to it. Every object goes through put, and finish comes once at
 * the end. Pictures are made and written page by page, so memory holds about one at a time. The
 * noise starts from a fixed state, so equal sizes give equal content.
 */
#include "LargePdf.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Folvex::Bench {

namespace {

constexpr int kSide = 1024;

class ObjectWriter {
public:
    // Binary mode prevents newline translation, so the bytes written are exactly those given here.
    explicit ObjectWriter(const QString& path) : m_out(path.toStdString(), std::ios::binary) {
        m_out << "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    }
    bool ok() const { return m_out.good(); }

    void put(int number, const std::string& body, const std::string& stream = {}) {
        // The offset has to be taken before the object's header is written, because the table must
        // point to that header.
        m_offsets[number] = static_cast<long long>(m_out.tellp());
        m_out << number << " 0 obj\n" << body;
        if (!stream.empty()) m_out << "\nstream\n" << stream << "\nendstream";
        m_out << "\nendobj\n";
    }

    void finish(int root) {
        const long long xref = m_out.tellp();
        // The extra entry is object 0, the head of the free list. The table is a single run from
        // 0, so object numbers must have no gaps.
        const int count = static_cast<int>(m_offsets.size()) + 1;
        m_out << "xref\n0 " << count << "\n0000000000 65535 f \n";
        char line[32];
        for (const auto& [number, offset] : m_offsets) {
            // The format requires entries of exactly 20 bytes, hence the padded digits and the
            // space before the newline. The map yields them in number order.
            std::snprintf(line, sizeof line, "%010lld 00000 n \n", offset);
            m_out << line;
        }
        m_out << "trailer\n<< /Size " << count << " /Root " << root << " 0 R >>\nstartxref\n"
              << xref << "\n%%EOF\n";
        m_out.flush();
    }

private:
    std::ofstream m_out;
    std::map<int, long long> m_offsets;
};

// Noise does not compress, so the file stays as large as its pictures.
std::string Noise(std::uint64_t& state) {
    std::string pixels(static_cast<std::size_t>(kSide) * kSide * 3, '\0');
    for (char& byte : pixels) {
        // These xorshift steps would stay at zero forever from a zero state. The state is the
        // caller's, so the next picture continues the sequence and differs.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        byte = static_cast<char>(state);
    }
    return pixels;
}

}  // namespace

bool WriteLargePdf(const QString& path, int megabytes) {
    // 100 megabytes give 104857600 / 3145728 = 33 pages; small values still give one. The product
    // is an int, so `megabytes` must stay below 2048.
    const int pages = std::max(1, megabytes * 1024 * 1024 / (kSide * kSide * 3));
    constexpr int kFirst = 4;  // 1 catalog, 2 page tree, 3 font, then page, content, picture
    ObjectWriter out(path);
    out.put(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Page i takes three numbers in a row: the second page is object 7, its content 8 and its
    // picture 9.
    for (int i = 0; i < pages; ++i) kids += std::to_string(kFirst + 3 * i) + " 0 R ";
    out.put(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    out.put(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::uint64_t state = 88172645463325252ull;
    for (int i = 0; i < pages; ++i) {
        const int page = kFirst + 3 * i;
        out.put(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                          std::to_string(page + 1) +
                          " 0 R /Resources << /Font << /F1 3 0 R >> /XObject << /Im1 " +
                          std::to_string(page + 2) + " 0 R >> >> >>");
        const std::string text = "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(i + 1) +
                                 ") Tj ET q 468 0 0 468 72 200 cm /Im1 Do Q";
        out.put(page + 1, "<< /Length " + std::to_string(text.size()) + " >>", text);
        const std::string pixels = Noise(state);
        out.put(page + 2,
                "<< /Type /XObject /Subtype /Image /Width " + std::to_string(kSide) + " /Height " +
                    std::to_string(kSide) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                    std::to_string(pixels.size()) + " >>",
                pixels);
        if (!out.ok()) return false;
    }
    out.finish(1);
    return out.ok();
}

}  // namespace Folvex::Bench

#!/usr/bin/env python3
"""Writes a large PDF for timing opens, one page at a time, so that it never holds more than a
page in memory.

    make-large-pdf.py OUTPUT MEGABYTES

Each page shows a line of text and a picture of 1024 x 1024 noise pixels (3 MiB, stored without
compression: noise does not compress), so the file is mostly streams, as in a scanned book.
"""
import os
import sys

SIDE = 1024


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    output, megabytes = sys.argv[1], int(sys.argv[2])
    pages = max(1, megabytes * 2**20 // (SIDE * SIDE * 3))
    # 1 catalog, 2 page tree, 3 font, then per page: page, content, picture.
    first = 4
    offsets = {}
    with open(output, "wb") as out:
        def put(number, body, stream=None):
            offsets[number] = out.tell()
            out.write(b"%d 0 obj\n" % number + body)
            if stream is not None:
                out.write(b"\nstream\n" + stream + b"\nendstream")
            out.write(b"\nendobj\n")

        out.write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
        put(1, b"<< /Type /Catalog /Pages 2 0 R >>")
        kids = b" ".join(b"%d 0 R" % (first + 3 * i) for i in range(pages))
        put(2, b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, kids))
        put(3, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        for i in range(pages):
            page, content, picture = first + 3 * i, first + 3 * i + 1, first + 3 * i + 2
            put(page, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                      b"/Resources << /Font << /F1 3 0 R >> /XObject << /Im1 %d 0 R >> >> >>"
                % (content, picture))
            text = b"BT /F1 24 Tf 72 720 Td (Page %d) Tj ET q 468 0 0 468 72 200 cm /Im1 Do Q" % (
                i + 1)
            put(content, b"<< /Length %d >>" % len(text), text)
            pixels = os.urandom(SIDE * SIDE * 3)
            put(picture, b"<< /Type /XObject /Subtype /Image /Width %d /Height %d "
                         b"/ColorSpace /DeviceRGB /BitsPerComponent 8 /Length %d >>"
                % (SIDE, SIDE, len(pixels)), pixels)
        count = first + 3 * pages
        xref = out.tell()
        out.write(b"xref\n0 %d\n0000000000 65535 f \n" % count)
        for number in range(1, count):
            out.write(b"%010d 00000 n \n" % offsets[number])
        out.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref))


if __name__ == "__main__":
    main()

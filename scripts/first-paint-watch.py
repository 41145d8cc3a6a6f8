#!/usr/bin/env python3
"""Times a viewer from its start to its first page drawn, read from the frames of an Xvfb started
with -fbdir (the screen as an XWD file that the server keeps up to date).

    first-paint-watch.py FRAME_FILE SETTLE_SECONDS COMMAND...

Starts COMMAND, keeps every frame in which the screen's middle changed, with its time, and ends
COMMAND once the screen has settled (SETTLE_SECONDS without a change after the last one). The
first page counts as drawn in the first kept frame whose dark pixels in the middle of the screen
(text of the page; side panels and toolbars lie outside it) are, to 97 %, those of the settled
frame, with not much more ink besides (a window not yet drawn may be black). Prints the milliseconds from start to that frame, or "none" when the screen never settled
on dark pixels.
"""
import mmap
import signal
import struct
import subprocess
import sys
import time

DARK = 110  # green channel below this counts as ink
MATCH = 0.97
EXTRA = 1.2
# The middle of the screen: left panels (thumbnails, outlines) and the toolbars stay outside it.
LEFT, RIGHT, TOP, BOTTOM = 0.30, 0.95, 0.25, 0.92
POLL_SECONDS = 0.002
LIMIT_SECONDS = 60


def open_frames(path):
    with open(path, "rb") as f:
        header = f.read(100)
        fields = struct.unpack(">25I", header)
        size, width, height, bytes_per_line, ncolors = (fields[0], fields[4], fields[5],
                                                        fields[12], fields[19])
        frame = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
    return frame, size + ncolors * 12, width, height, bytes_per_line


class Middle:
    """Green channel of the rows of the middle, one in two pixels across and one row in two."""

    def __init__(self, path):
        self.frame, self.offset, width, height, self.stride = open_frames(path)
        self.left = int(width * LEFT) * 4 + 1
        self.right = int(width * RIGHT) * 4 + 1
        self.rows = range(int(height * TOP), int(height * BOTTOM), 2)
        self.ink = bytes(1 if v < DARK else 0 for v in range(256))

    def read(self):
        rows = []
        for y in self.rows:
            start = self.offset + y * self.stride
            rows.append(self.frame[start + self.left:start + self.right:8])
        return b"".join(rows)

    def ink_bits(self, pixels):
        return int.from_bytes(pixels.translate(self.ink), "little")


def main():
    frame_file, settle = sys.argv[1], float(sys.argv[2])
    middle = Middle(frame_file)
    kept = []
    last = middle.read()
    started = time.monotonic()
    program = subprocess.Popen(sys.argv[3:], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    changed_at = started
    while True:
        now = time.monotonic()
        pixels = middle.read()
        if pixels != last:
            kept.append((now - started, pixels))
            last = pixels
            changed_at = now
        if (kept and now - changed_at > settle) or now - started > LIMIT_SECONDS:
            break
        time.sleep(POLL_SECONDS)
    try:
        program.send_signal(signal.SIGTERM)
        program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    if not kept:
        print("none")
        return
    final = middle.ink_bits(kept[-1][1])
    wanted = bin(final).count("1")
    if wanted == 0:
        print("none")
        return
    for at, pixels in kept:
        ink = middle.ink_bits(pixels)
        if (bin(ink & final).count("1") >= MATCH * wanted and
                bin(ink).count("1") <= EXTRA * wanted):
            print(f"{at * 1000:.0f}")
            return
    print("none")


if __name__ == "__main__":
    main()

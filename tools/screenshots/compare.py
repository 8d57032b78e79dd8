#!/usr/bin/env python3
"""Compares two folders of PNG screenshots taken by the same driver script.

    python3 tools/screenshots/compare.py BEFORE_DIR AFTER_DIR

Prints one line per picture of BEFORE_DIR that is missing, of another size or different in
AFTER_DIR (how many pixels differ and the largest difference of a channel), then a summary, and
exits with 1 when any picture differs. Reads 8-bit RGB and RGBA PNGs (what the game writes) with
the standard library only.
"""
import os
import struct
import sys
import zlib


def decode(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    at, idat, width, height, channels = 8, b'', 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                raise ValueError(path + ': only 8-bit RGB or RGBA without interlacing')
            channels = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    pixels = bytearray(height * stride)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for x in range(stride):  # undo the row's filter
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        pixels[y * stride:(y + 1) * stride] = line
        prev = line
    return width, height, channels, pixels


def compare(before, after):
    wa, ha, ca, pa = decode(before)
    wb, hb, cb, pb = decode(after)
    if (wa, ha, ca) != (wb, hb, cb):
        return 'size %dx%d, was %dx%d' % (wb, hb, wa, ha)
    count, worst = 0, 0
    for i in range(0, len(pa), ca):
        if pa[i:i + ca] != pb[i:i + ca]:
            count += 1
            worst = max(worst, max(abs(pa[i + k] - pb[i + k]) for k in range(ca)))
    if not count:
        return None
    return '%d of %d pixels differ (%.3f%%), by up to %d' % (count, wa * ha, 100.0 * count / (wa * ha), worst)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    before, after = sys.argv[1:]
    names = sorted(n for n in os.listdir(before) if n.endswith('.png'))
    differ = 0
    for name in names:
        other = os.path.join(after, name)
        if not os.path.exists(other):
            print(name + ': missing')
            differ += 1
            continue
        a, b = os.path.join(before, name), other
        if open(a, 'rb').read() == open(b, 'rb').read():
            continue
        what = compare(a, b)
        if what:
            print(name + ': ' + what)
            differ += 1
    print('%d of %d pictures differ' % (differ, len(names)))
    sys.exit(1 if differ else 0)


if __name__ == '__main__':
    main()

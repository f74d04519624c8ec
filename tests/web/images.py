"""PNG screenshots compared loosely, with the standard library only.

Both pictures are read (8-bit, not interlaced: what Chromium and the game write), reduced to a
coarse grid of cell means, and compared by the mean difference per channel over the grid: small
shifts, anti-aliasing and font hinting fade, a missing or moved card does not.
"""

import struct
import zlib


class ImageError(ValueError):
    pass


class Image:
    """RGB pixels, row by row (3 bytes a pixel)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(kind, row, prior, bpp):
    if kind == 0:
        return row
    out = bytearray(row)
    n = len(out)
    if kind == 1:
        for i in range(bpp, n):
            out[i] = (out[i] + out[i - bpp]) & 0xFF
    elif kind == 2:
        out = bytearray((x + y) & 0xFF for x, y in zip(row, prior))
    elif kind == 3:
        for i in range(n):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + prior[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            left = out[i - bpp] if i >= bpp else 0
            upper_left = prior[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + _paeth(left, prior[i], upper_left)) & 0xFF
    else:
        raise ImageError(f"unknown PNG row filter {kind}")
    return out


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ImageError("not a PNG file")
    pos, header, idat = 8, None, bytearray()
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ImageError("PNG without a header")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ImageError(f"unsupported PNG (depth {depth}, colour type {colour}, interlace {interlace})")
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    if len(raw) < height * (stride + 1):
        raise ImageError("PNG pixel data is cut short")
    rgb = bytearray(width * height * 3)
    prior = bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = _unfilter(raw[start], raw[start + 1:start + 1 + stride], prior, channels)
        prior = row
        target = y * width * 3
        if channels == 3:
            rgb[target:target + width * 3] = row
        elif channels == 4:
            for c in range(3):
                rgb[target + c:target + width * 3:3] = row[c::4]
        else:  # grey, with or without alpha
            grey = row[::channels]
            for c in range(3):
                rgb[target + c:target + width * 3:3] = grey
    return Image(width, height, bytes(rgb))


def load_png(path):
    with open(path, "rb") as f:
        return read_png(f.read())


def write_png(path, image):
    rows = b"".join(b"\x00" + image.rgb[y * image.width * 3:(y + 1) * image.width * 3]
                    for y in range(image.height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
        f.write(chunk(b"IEND", b""))


def grid(image, columns, rows):
    """Mean colour of each of columns x rows cells, as a flat list of (r, g, b) floats."""
    sums = [[0, 0, 0, 0] for _ in range(columns * rows)]
    w, rgb = image.width, image.rgb
    for y in range(image.height):
        cell_row = y * rows // image.height * columns
        base = y * w * 3
        for x in range(w):
            cell = sums[cell_row + x * columns // w]
            i = base + x * 3
            cell[0] += rgb[i]
            cell[1] += rgb[i + 1]
            cell[2] += rgb[i + 2]
            cell[3] += 1
    return [(s[0] / s[3], s[1] / s[3], s[2] / s[3]) for s in sums]


class Difference:
    """How far apart two pictures are on a coarse grid (channel values 0-255)."""

    def __init__(self, mean, worst_cell, changed_cells):
        self.mean = mean                    # mean difference per channel over every cell
        self.worst_cell = worst_cell        # largest mean channel difference of a single cell
        self.changed_cells = changed_cells  # cells whose mean channel difference passes 24

    def __str__(self):
        return (f"mean {self.mean:.2f}, worst cell {self.worst_cell:.1f}, "
                f"{self.changed_cells} cells changed")


def compare(a, b, columns=27, rows=48):
    """Compares two pictures of the same shape on a columns x rows grid of cell means."""
    if abs(a.width * b.height - b.width * a.height) > max(a.width, b.width):
        raise ImageError(f"pictures of different shapes: {a.width}x{a.height} and {b.width}x{b.height}")
    ga, gb = grid(a, columns, rows), grid(b, columns, rows)
    cells = [sum(abs(p - q) for p, q in zip(ca, cb)) / 3 for ca, cb in zip(ga, gb)]
    return Difference(sum(cells) / len(cells), max(cells), sum(1 for c in cells if c > 24))


def side_by_side(left, right):
    """Two pictures of the same height next to each other, for looking."""
    height = min(left.height, right.height)
    rows = []
    for y in range(height):
        rows.append(left.rgb[y * left.width * 3:(y + 1) * left.width * 3])
        rows.append(right.rgb[y * right.width * 3:(y + 1) * right.width * 3])
    return Image(left.width + right.width, height, b"".join(rows))

"""Reads and rewrites PNG chunk lists, so every shipped picture carries exactly the chunks the
plug-in expects: IHDR, an sRGB chunk, the image data and nothing that changes from run to run
(renderers like to add time stamps and software names)."""

import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
KEPT_CHUNKS = (b"IHDR", b"sRGB", b"IDAT", b"IEND")


def read_chunks (data):
    if not data.startswith (PNG_SIGNATURE):
        raise ValueError ("not a PNG file")

    chunks, pos = [], len (PNG_SIGNATURE)

    while pos < len (data):
        length, kind = struct.unpack (">I4s", data[pos : pos + 8])
        chunks.append ((kind, data[pos + 8 : pos + 8 + length]))
        pos += 12 + length

    return chunks


def make_chunk (kind, body):
    return struct.pack (">I", len (body)) + kind + body + struct.pack (">I", zlib.crc32 (kind + body))


def describe_header (chunks):
    """(width, height, bit depth, colour type, interlace) from the IHDR chunk."""
    width, height, depth, colourType, _, _, interlace = struct.unpack (">IIBBBBB", chunks[0][1])
    return width, height, depth, colourType, interlace


def normalise (data):
    """The same pixels with only IHDR, sRGB (perceptual intent), IDAT and IEND."""
    chunks = [c for c in read_chunks (data) if c[0] in KEPT_CHUNKS and c[0] != b"sRGB"]
    idat = b"".join (body for kind, body in chunks if kind == b"IDAT")

    return (PNG_SIGNATURE
            + make_chunk (b"IHDR", chunks[0][1])
            + make_chunk (b"sRGB", b"\x00")
            + make_chunk (b"IDAT", idat)
            + make_chunk (b"IEND", b""))


if __name__ == "__main__":
    import sys

    for path in sys.argv[1:]:
        with open (path, "rb") as f:
            chunks = read_chunks (f.read())

        width, height, depth, colourType, interlace = describe_header (chunks)
        print (f"{path}: {width}x{height} depth {depth} colour type {colourType} interlace {interlace}: "
               + " ".join (kind.decode() for kind, _ in chunks))

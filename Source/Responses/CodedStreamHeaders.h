#pragma once

#include "ResponseHeader.h"

/** The headers of the two compressed formats a response may come in. Each names its container
    only when the file's first bytes are of its kind, and reads nothing past either block. */

/** FLAC: the "fLaC" mark (after an ID3v2 tag, if one comes first) and the stream information that
    must follow it. Its length is left open when the stream information does not state one: the
    reader then counts it by decoding. */
ResponseHeader readFlacHeader (const ResponseFileBytes& bytes);

/** Ogg Vorbis: the Vorbis identification header on the first page, and the length from the last
    page. A whole Ogg file ends with its last page, complete (its checksum matches) and marked as
    the end of its stream: anything else is a file cut short, whose reader would stop early. */
ResponseHeader readOggVorbisHeader (const ResponseFileBytes& bytes);

/*
 * Turns the bytes of a picture file into 8-bit pixels, either four bytes a pixel in the order B,
 * G, R, A or one coverage byte, as the Target asks. decodeInto chooses the decoder by the first
 * bytes: TurboJPEG for JPEG, the row code here or libspng for PNG, SDL_image for the rest. The
 * size is checked against the limits before a Sink is asked for memory, and the rows are then
 * written tightly packed into what it returns. JPEG shrinks while it decodes, while other formats
 * are decoded whole and then halved. Failures return false or an empty buffer, with the reason in
 * the optional error string. The JPEG and libdeflate decoders are kept per thread, so threads
 * share no decoder state.
 */
#include "decode.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <libdeflate.h>
#include <spng.h>
#include <turbojpeg.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace eng::decode {

namespace {

// PNG stores its numbers with the high byte first. Each byte is widened before its shift, since a
// byte promoted to int and shifted by 24 could reach the sign bit.
std::uint32_t be32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// Callers may pass a null error when they do not want the text; the decoders then still report
// failure through their return value.
void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Takes long long so that a PNG's unsigned 32-bit sides arrive unchanged, without turning
// negative. The limits apply to the full size in the file, before any halving, so asking for a
// smaller result does not let a larger picture through.
bool sizeAllowed(long long w, long long h, std::string* error) {
    if (w <= 0 || h <= 0) {
        setError(error, "damaged picture (it has no pixels)");
        return false;
    }
    // The sides are tested before the product: two sides near 4294967295 would overflow even long
    // long when multiplied, but the short circuit means w * h is only worked out for sides within
    // kMaxSide.
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
        setError(error, "picture too large to show: " + std::to_string(w) + " x " + std::to_string(h) +
                            " pixels (at most " + std::to_string(kMaxSide) + " a side and " +
                            std::to_string(kMaxPixels / 1000000) + " million pixels)");
        return false;
    }
    return true;
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The length is tested first, so a file shorter than the signature is never read past its end. A
// true result also lets readPngChunks start at byte 8.
bool isPng(const std::uint8_t* d, size_t n) { return n >= 8 && std::memcmp(d, kPngSignature, 8) == 0; }
bool isJpeg(const std::uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff; }

// ---- JPEG ----

struct TjFree {
    void operator()(void* h) const {
        if (h) tjDestroy(h);
    }
};

// One decompressor per thread, made on first use.
tjhandle jpegDecoder() {
    // Built once for each thread and freed when the thread ends. If the creation fails, the null
    // stays for the rest of that thread, so callers must test the handle each time.
    thread_local std::unique_ptr<void, TjFree> handle(tjInitDecompress());
    return handle.get();
}

// Reads the header, checks the size, then lets TurboJPEG scale while decompressing, which saves
// decoding pixels that halving would throw away. It is the one decoder that can fill in warning.
bool decodeJpeg(const std::uint8_t* data, size_t size, Target target, int halvings, Sink& sink, std::string* error,
                std::string* warning) {
    tjhandle tj = jpegDecoder();
    if (!tj) {
        setError(error, "JPEG decoder unavailable");
        return false;
    }
    int w = 0, h = 0, subsamp = 0, colourspace = 0;
    if (tjDecompressHeader3(tj, data, static_cast<unsigned long>(size), &w, &h, &subsamp, &colourspace) != 0) {
        setError(error, std::string("damaged JPEG: ") + tjGetErrorStr2(tj));
        return false;
    }
    if (!sizeAllowed(w, h, error)) return false;
    // TurboJPEG can scale by 1/2, 1/4 and 1/8, so more than three halvings still give 1/8, and a
    // negative count gives full size.
    const int denom = 1 << std::clamp(halvings, 0, 3);
    // The division rounds up, as TurboJPEG does for its scaled sizes. A width of 1001 with two
    // halvings gives (1001 + 3) / 4 = 251; rounding down to 250 would make the 1/4 scale too wide
    // to fit, and a smaller one would be chosen.
    const int sw = (w + denom - 1) / denom, sh = (h + denom - 1) / denom;
    const bool grey = target == Target::Coverage;
    std::uint8_t* out = sink.make(sw, sh, grey ? 1 : 4, 0);
    if (!out) {
        setError(error, "out of memory for a " + std::to_string(sw) + " x " + std::to_string(sh) + " picture");
        return false;
    }
    const int format = grey ? TJPF_GRAY : TJPF_BGRA;
    if (tjDecompress2(tj, data, static_cast<unsigned long>(size), out, sw, sw * (grey ? 1 : 4), sh, format, 0) != 0) {
        // TJERR_WARNING means the decompressor met damage but could go on, so the picture is kept
        // and the call succeeds with a warning. Any other code is fatal, although the sink has
        // already handed out its memory by then.
        if (tjGetErrorCode(tj) != TJERR_WARNING) {
            setError(error, std::string("damaged JPEG: ") + tjGetErrorStr2(tj));
            return false;
        }
        if (warning) *warning = std::string("damaged JPEG: ") + tjGetErrorStr2(tj);
    }
    return true;
}

// ---- PNG ----

struct DeflateFree {
    void operator()(libdeflate_decompressor* d) const {
        if (d) libdeflate_free_decompressor(d);
    }
};

// Like jpegDecoder, one per thread: a libdeflate decompressor holds working tables and must not be
// used by two threads at once.
libdeflate_decompressor* inflater() {
    thread_local std::unique_ptr<libdeflate_decompressor, DeflateFree> d(libdeflate_alloc_decompressor());
    return d.get();
}

// What readPngChunks gathers for decodePng8. The idat entries point into the caller's file bytes
// and copy nothing, so those bytes must outlive this object.
struct PngInfo {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    int paletteSize = 0;
    // Always 256 entries, so any 8-bit index stays inside the array. Entries that neither PLTE nor
    // tRNS fills stay zero, which makes an index past the file's palette a transparent black.
    std::array<std::uint8_t, 256 * 4> palette{};  // R, G, B, A
    bool hasKey = false;
    std::uint16_t key[3] = {};  // grey, or R G B, of the transparent colour
    std::vector<std::pair<const std::uint8_t*, size_t>> idat;
};

// Samples per pixel for a PNG colour type; at 8 bits this is also the bytes per pixel. Zero marks
// a type PNG does not define, which readPngChunks rejects.
int channelsOf(int colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

// Walks the chunks, checking each one's CRC; keeps what the decoding needs.
bool readPngChunks(const std::uint8_t* d, size_t n, PngInfo& info, bool headerOnly, std::string* error) {
    // Starts just after the 8-byte signature, which the caller has already matched with isPng.
    size_t pos = 8;
    bool sawHeader = false, sawEnd = false;
    while (!sawEnd) {
        // Every chunk has 12 bytes around its body: length, type and checksum, four each. Passing
        // this test also keeps n - pos - 12 below from wrapping under zero.
        if (pos + 12 > n) {
            setError(error, sawHeader ? "truncated PNG (it ends before its last chunk)" : "truncated PNG");
            return false;
        }
        const std::uint32_t len = be32(d + pos);
        const std::uint8_t* type = d + pos + 4;
        // Compared by subtraction, so a huge length cannot overflow the sum. With n = 100 and pos
        // = 40 the body may be at most 48 bytes long.
        if (len > 0x7fffffffu || len > n - pos - 12) {
            setError(error, "truncated PNG (a chunk runs past the end of the file)");
            return false;
        }
        const std::uint8_t* body = type + 4;
        const std::uint32_t crc = be32(body + len);
        // The checksum covers the type and the body but not the length, hence len + 4 bytes from
        // type. It is tested before any field is used.
        if (libdeflate_crc32(0, type, len + 4) != crc) {
            setError(error, "damaged PNG (bad checksum in its " + std::string(reinterpret_cast<const char*>(type), 4) +
                                " chunk)");
            return false;
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        // The header must be the first chunk, because the later branches depend on the colour type
        // and depth it sets. A second IHDR matches no branch below and ends as an unknown critical
        // chunk.
        if (!sawHeader) {
            if (name != "IHDR" || len != 13) {
                setError(error, "damaged PNG (no header)");
                return false;
            }
            info.width = be32(body);
            info.height = be32(body + 4);
            info.depth = body[8];
            info.colourType = body[9];
            info.interlace = body[12];
            sawHeader = true;
            const int ch = channelsOf(info.colourType);
            // Grey allows 1, 2, 4, 8 or 16 bits and a palette 1, 2, 4 or 8; the other types allow
            // 8 or 16. The test depth & (depth - 1) is zero only for powers of two: 4 & 3 is 0,
            // but 6 & 5 is 4.
            const bool depthOk = info.colourType == 0 ? (info.depth == 1 || info.depth == 2 || info.depth == 4 ||
                                                         info.depth == 8 || info.depth == 16)
                                 : info.colourType == 3 ? (info.depth >= 1 && info.depth <= 8 &&
                                                           (info.depth & (info.depth - 1)) == 0)
                                                        : (info.depth == 8 || info.depth == 16);
            if (ch == 0 || !depthOk || body[10] != 0 || body[11] != 0 || info.interlace > 1) {
                setError(error, "damaged PNG (unknown pixel format)");
                return false;
            }
            if (!sizeAllowed(info.width, info.height, error)) return false;
            // readHeader needs only the size, so it stops here; damage in later chunks goes
            // unnoticed until the picture is decoded.
            if (headerOnly) return true;
        } else if (name == "PLTE") {
            if (len % 3 != 0 || len / 3 > 256) {
                setError(error, "damaged PNG (bad palette)");
                return false;
            }
            info.paletteSize = static_cast<int>(len / 3);
            for (int i = 0; i < info.paletteSize; ++i) {
                info.palette[i * 4 + 0] = body[i * 3 + 0];
                info.palette[i * 4 + 1] = body[i * 3 + 1];
                info.palette[i * 4 + 2] = body[i * 3 + 2];
                // Every entry starts opaque. tRNS follows PLTE in a PNG and then lowers the alpha
                // of the entries it lists; in the other order its values would be overwritten
                // here.
                info.palette[i * 4 + 3] = 255;
            }
        } else if (name == "tRNS") {
            if (info.colourType == 3) {
                // tRNS may be shorter than the palette, and the entries after its end keep the 255
                // set by PLTE.
                for (std::uint32_t i = 0; i < len && i < 256; ++i) info.palette[i * 4 + 3] = body[i];
            } else if (info.colourType == 0 && len >= 2) {
                info.hasKey = true;
                info.key[0] = static_cast<std::uint16_t>((body[0] << 8) | body[1]);
            } else if (info.colourType == 2 && len >= 6) {
                info.hasKey = true;
                for (int c = 0; c < 3; ++c) info.key[c] = static_cast<std::uint16_t>((body[c * 2] << 8) | body[c * 2 + 1]);
            }
        } else if (name == "IDAT") {
            // Only the place of each piece is noted; decodePng8 joins them, as the pieces are cut
            // from one zlib stream at arbitrary points.
            info.idat.emplace_back(body, len);
        } else if (name == "IEND") {
            sawEnd = true;
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            setError(error, "unsupported PNG (unknown chunk " + name + ")");
            return false;
        }
        pos += 12 + len;
    }
    if (info.idat.empty()) {
        setError(error, "damaged PNG (no image data)");
        return false;
    }
    if (info.colourType == 3 && info.paletteSize == 0) {
        setError(error, "damaged PNG (no palette)");
        return false;
    }
    // The colour key of an 8-bit file fits a byte; a larger one matches nothing.
    if (info.depth == 8 && (info.key[0] > 255 || info.key[1] > 255 || info.key[2] > 255)) info.hasKey = false;
    return true;
}

// Picks whichever of left (a), above (b) and upper-left (c) lies closest to a + b - c. The order
// of the tests settles ties and must stay a, b, c as PNG demands: for a = 10, b = 25, c = 20 the
// distances are 5, 10, 5, and the result is a.
inline std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

// Undoes one row's filter: cur from the filtered bytes and the row above.
template <int Bpp>
bool unfilter(int filter, const std::uint8_t* raw, const std::uint8_t* prev, std::uint8_t* cur, size_t n) {
    // All sums wrap at 256, as the filters are defined. The first Bpp bytes have no pixel to their
    // left, which counts as zero, so they get a loop of their own. prev must be the unfiltered row
    // above, or zeros for the first row.
    switch (filter) {
        case 0: std::memcpy(cur, raw, n); return true;
        case 1:
            for (size_t i = 0; i < Bpp && i < n; ++i) cur[i] = raw[i];
            for (size_t i = Bpp; i < n; ++i) cur[i] = static_cast<std::uint8_t>(raw[i] + cur[i - Bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) cur[i] = static_cast<std::uint8_t>(raw[i] + prev[i]);
            return true;
        case 3:
            for (size_t i = 0; i < Bpp && i < n; ++i) cur[i] = static_cast<std::uint8_t>(raw[i] + (prev[i] >> 1));
            // The sum is made in int, so it keeps its ninth bit: 255 and 255 average to 255
            // instead of wrapping first.
            for (size_t i = Bpp; i < n; ++i)
                cur[i] = static_cast<std::uint8_t>(raw[i] + ((cur[i - Bpp] + prev[i]) >> 1));
            return true;
        case 4:
            // With left and upper-left both zero the prediction is always the byte above, so paeth
            // need not be called.
            for (size_t i = 0; i < Bpp && i < n; ++i) cur[i] = static_cast<std::uint8_t>(raw[i] + prev[i]);
            for (size_t i = Bpp; i < n; ++i)
                cur[i] = static_cast<std::uint8_t>(raw[i] + paeth(cur[i - Bpp], prev[i], prev[i - Bpp]));
            return true;
        default: return false;
    }
}

#if defined(__SSE2__)
// Four bytes a pixel (RGBA): each pixel depends on the one to its left, so the
// four channels of a pixel are worked on together in one register.
inline __m128i load4(const std::uint8_t* p) {
    std::int32_t v;
    // memcpy allows any address; the filtered rows start at odd offsets because of their filter
    // byte.
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline void store4(std::uint8_t* p, __m128i v) {
    const std::int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

// Gives the same bytes as unfilter<4>. The loops that step by four have no tail, because n is the
// width times four. Filter 0 and unknown filters go to the plain version, which also supplies the
// false result.
bool unfilter4(int filter, const std::uint8_t* raw, const std::uint8_t* prev, std::uint8_t* cur, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    switch (filter) {
        // This filter looks only at the row above, so there is no chain from pixel to pixel and 16
        // bytes can be done at once.
        case 2: {
            size_t i = 0;
            for (; i + 16 <= n; i += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(cur + i),
                                 _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + i)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i))));
            for (; i < n; ++i) cur[i] = static_cast<std::uint8_t>(raw[i] + prev[i]);
            return true;
        }
        case 1: {
            // a holds the pixel just written, the left neighbour of the next one; zero stands for
            // the missing neighbour of the first.
            __m128i a = zero;
            for (size_t i = 0; i + 4 <= n; i += 4) {
                a = _mm_add_epi8(a, load4(raw + i));
                store4(cur + i, a);
            }
            return true;
        }
        case 3: {
            __m128i a = zero;
            // _mm_avg_epu8 rounds up while PNG rounds down. For a = 3 and b = 4 it gives 4, the
            // odd bit of 3 ^ 4 is 1, and 4 - 1 = 3 is what (3 + 4) >> 1 gives.
            const __m128i one = _mm_set1_epi8(1);
            for (size_t i = 0; i + 4 <= n; i += 4) {
                const __m128i b = load4(prev + i);
                // (a + b) >> 1 without overflow: the rounded-up average less the odd bit.
                const __m128i avg = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
                a = _mm_add_epi8(avg, load4(raw + i));
                store4(cur + i, a);
            }
            return true;
        }
        case 4: {
            // The lanes are 16 bits wide because the differences run from -255 to 255, and their
            // sum from -510 to 510, which bytes could not hold.
            __m128i a = zero, c = zero;  // left and upper-left, as 16-bit lanes
            for (size_t i = 0; i + 4 <= n; i += 4) {
                const __m128i b = _mm_unpacklo_epi8(load4(prev + i), zero);
                // With p = a + b - c, p - a is simply b - c and p - b is a - c, and the two add up
                // to p - c, so p itself is never worked out.
                const __m128i pa0 = _mm_sub_epi16(b, c);          // p - a
                const __m128i pb0 = _mm_sub_epi16(a, c);          // p - b
                const __m128i pc0 = _mm_add_epi16(pa0, pb0);      // p - c
                const __m128i pa = _mm_max_epi16(pa0, _mm_sub_epi16(zero, pa0));
                const __m128i pb = _mm_max_epi16(pb0, _mm_sub_epi16(zero, pb0));
                const __m128i pc = _mm_max_epi16(pc0, _mm_sub_epi16(zero, pc0));
                const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
                // a when pa is the least, else b when pb is, else c.
                const __m128i useA = _mm_cmpeq_epi16(pa, least);
                // Lanes already given to a are taken out, which keeps the tie order of paeth: a
                // before b before c.
                const __m128i useB = _mm_andnot_si128(useA, _mm_cmpeq_epi16(pb, least));
                const __m128i pick = _mm_or_si128(
                    _mm_and_si128(useA, a),
                    _mm_andnot_si128(useA, _mm_or_si128(_mm_and_si128(useB, b), _mm_andnot_si128(useB, c))));
                // The picked lanes hold 0 to 255, so packing them back to bytes changes nothing;
                // the byte addition then wraps as the filter requires.
                const __m128i out = _mm_add_epi8(_mm_packus_epi16(pick, pick), load4(raw + i));
                store4(cur + i, out);
                a = _mm_unpacklo_epi8(out, zero);
                // The pixel above this one is the upper-left of the next, so it is handed on only
                // after c has been used.
                c = b;
            }
            return true;
        }
        default: return unfilter<4>(filter, raw, prev, cur, n);
    }
}
#endif

// Turns the run-time pixel size into a template argument, so the inner loops work with a constant
// distance. bpp comes from channelsOf and is 1 to 4. False means the row names a filter outside 0
// to 4.
bool unfilterRow(int bpp, int filter, const std::uint8_t* raw, const std::uint8_t* prev, std::uint8_t* cur, size_t n) {
#if defined(__SSE2__)
    if (bpp == 4) return unfilter4(filter, raw, prev, cur, n);
#endif
    switch (bpp) {
        case 1: return unfilter<1>(filter, raw, prev, cur, n);
        case 2: return unfilter<2>(filter, raw, prev, cur, n);
        case 3: return unfilter<3>(filter, raw, prev, cur, n);
        default: return unfilter<4>(filter, raw, prev, cur, n);
    }
}

// One unfiltered row in the file's layout to one row of the kept buffer.
void convertRow(const PngInfo& info, Target target, const std::uint8_t* s, std::uint8_t* o, int w,
                const std::array<std::uint32_t, 256>& paletteColour, const std::array<std::uint8_t, 256>& paletteCover) {
    // The depth is 8 bits here, so s holds one byte a sample. A transparent colour key is tested
    // only for grey and RGB; palette alpha is already in the two tables, and types 4 and 6 carry
    // their own alpha.
    const bool colour = target == Target::Colour;
    switch (info.colourType) {
        case 0:
            for (int x = 0; x < w; ++x) {
                const std::uint8_t v = s[x];
                const std::uint8_t a = info.hasKey && v == info.key[0] ? 0 : 255;
                if (colour) {
                    o[x * 4 + 0] = o[x * 4 + 1] = o[x * 4 + 2] = v;
                    o[x * 4 + 3] = a;
                } else {
                    // The grey value itself serves as the coverage, except that the key colour
                    // covers nothing.
                    o[x] = a ? v : 0;
                }
            }
            break;
        case 2:
            for (int x = 0; x < w; ++x) {
                const std::uint8_t r = s[x * 3], g = s[x * 3 + 1], b = s[x * 3 + 2];
                const bool clear = info.hasKey && r == info.key[0] && g == info.key[1] && b == info.key[2];
                if (colour) {
                    o[x * 4 + 0] = b;
                    o[x * 4 + 1] = g;
                    o[x * 4 + 2] = r;
                    o[x * 4 + 3] = clear ? 0 : 255;
                } else {
                    o[x] = clear ? 0 : coverageOf(r, g, b, 255);
                }
            }
            break;
        case 3:
            if (colour) {
                // The table entries were built from bytes in B, G, R, A order, so copying their
                // four bytes gives the right order on any machine.
                for (int x = 0; x < w; ++x) std::memcpy(o + x * 4, &paletteColour[s[x]], 4);
            } else {
                for (int x = 0; x < w; ++x) o[x] = paletteCover[s[x]];
            }
            break;
        case 4:
            for (int x = 0; x < w; ++x) {
                const std::uint8_t v = s[x * 2], a = s[x * 2 + 1];
                if (colour) {
                    o[x * 4 + 0] = o[x * 4 + 1] = o[x * 4 + 2] = v;
                    o[x * 4 + 3] = a;
                } else {
                    o[x] = coverageOf(v, v, v, a);
                }
            }
            break;
        default:
            if (colour) {
                // Red and blue change places.
                int x = 0;
#if defined(__SSE2__)
                // Read as a little-endian number, R, G, B, A is 0xAABBGGRR: keep holds alpha and
                // green in place while the other two cross over. Bytes 10 20 30 40 (hex) load as
                // 0x40302010, become 0x40102030 and are stored as 30 20 10 40.
                const __m128i keep = _mm_set1_epi32(static_cast<int>(0xff00ff00u)), low = _mm_set1_epi32(0xff);
                for (; x + 4 <= w; x += 4) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
                    const __m128i r = _mm_or_si128(
                        _mm_and_si128(v, keep),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low), _mm_slli_epi32(_mm_and_si128(v, low), 16)));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x * 4), r);
                }
#endif
                // Finishes the last one to three pixels after the SSE2 loop, or does the whole row
                // where there is none.
                for (; x < w; ++x) {
                    std::uint32_t v;
                    std::memcpy(&v, s + x * 4, 4);
                    v = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
                    std::memcpy(o + x * 4, &v, 4);
                }
            } else {
                for (int x = 0; x < w; ++x) o[x] = coverageOf(s[x * 4], s[x * 4 + 1], s[x * 4 + 2], s[x * 4 + 3]);
            }
            break;
    }
}

// 8-bit, not interlaced: the zlib stream is inflated in one call into the end of
// the kept buffer, and the rows are unfiltered from there into its start. A row's
// output never reaches past the filtered bytes still to be read.
// Returns false with *retry set when libspng should try instead (more image data
// than the header allows for, which libspng reads as libpng does).
bool decodePng8(const PngInfo& info, Target target, Sink& sink, std::string* error, bool* retry) {
    const int w = static_cast<int>(info.width), h = static_cast<int>(info.height);
    const int inCh = channelsOf(info.colourType);
    const size_t rowBytes = static_cast<size_t>(w) * inCh;
    // Each row is preceded by one byte naming its filter, hence rowBytes + 1.
    const size_t rawBytes = (rowBytes + 1) * static_cast<size_t>(h);
    const int outCh = target == Target::Colour ? 4 : 1;
    const size_t outBytes = static_cast<size_t>(w) * outCh * static_cast<size_t>(h);
    // Room is added only when the filtered bytes outnumber the output. For 100 x 10 RGBA in colour
    // that is 4010 against 4000, so extra is 10; RGB needs only 3010, and extra is 0.
    const size_t extra = rawBytes > outBytes ? rawBytes - outBytes : 0;
    std::uint8_t* out = sink.make(w, h, outCh, extra);
    if (!out) {
        setError(error, "out of memory for a " + std::to_string(w) + " x " + std::to_string(h) + " picture");
        return false;
    }
    const size_t outPitch = static_cast<size_t>(w) * outCh;
    // Places the filtered bytes flush with the end of the buffer. For 100 x 10 RGB in colour they
    // start at 4000 - 3010 = 990: after the first row the output ends at 400 while the next
    // filtered row starts at 1291. Only in the last row do the two ends meet, at 4000.
    std::uint8_t* raw = out + (outBytes + extra - rawBytes);

    // The image data of several chunks is one zlib stream.
    std::vector<std::uint8_t> joined;
    // The usual single chunk is inflated straight from the file's bytes without a copy. front() is
    // valid because readPngChunks refuses a file with no image data.
    const std::uint8_t* zdata = info.idat.front().first;
    size_t zsize = info.idat.front().second;
    if (info.idat.size() > 1) {
        size_t total = 0;
        for (const auto& [p, n] : info.idat) total += n;
        joined.reserve(total);
        for (const auto& [p, n] : info.idat) joined.insert(joined.end(), p, p + n);
        zdata = joined.data();
        zsize = joined.size();
    }
    size_t got = 0;
    // Because got is passed, libdeflate reports success even when the stream yields less than
    // rawBytes, so the shorter count has to be checked separately below.
    const libdeflate_result r = libdeflate_zlib_decompress(inflater(), zdata, zsize, raw, rawBytes, &got);
    if (r == LIBDEFLATE_INSUFFICIENT_SPACE) {
        *retry = true;
        return false;
    }
    if (r == LIBDEFLATE_BAD_DATA) {
        setError(error, "damaged PNG (its image data does not inflate)");
        return false;
    }
    if (r == LIBDEFLATE_SHORT_OUTPUT || (r == LIBDEFLATE_SUCCESS && got < rawBytes)) {
        setError(error, "truncated PNG (its image data ends early)");
        return false;
    }
    if (r != LIBDEFLATE_SUCCESS) {
        setError(error, "damaged PNG");
        return false;
    }

    // Both results for each palette entry are worked out once here, so a pixel costs one lookup
    // instead of a coverageOf call.
    std::array<std::uint32_t, 256> paletteColour{};
    std::array<std::uint8_t, 256> paletteCover{};
    if (info.colourType == 3) {
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t* p = &info.palette[static_cast<size_t>(i) * 4];
            const std::uint8_t bgra[4] = {p[2], p[1], p[0], p[3]};
            std::memcpy(&paletteColour[static_cast<size_t>(i)], bgra, 4);
            paletteCover[static_cast<size_t>(i)] = coverageOf(p[0], p[1], p[2], p[3]);
        }
    }
    // Two rows in the file's own layout, kept apart from the output: the next row's filter needs
    // this row's unconverted bytes, and convertRow has by then changed their order or size. The
    // zeros stand for the row above the first.
    std::vector<std::uint8_t> rows(rowBytes * 2, 0);
    std::uint8_t* prev = rows.data();
    std::uint8_t* cur = rows.data() + rowBytes;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* line = raw + static_cast<size_t>(y) * (rowBytes + 1);
        if (!unfilterRow(inCh, line[0], line + 1, prev, cur, rowBytes)) {
            setError(error, "damaged PNG (unknown row filter " + std::to_string(line[0]) + ")");
            return false;
        }
        convertRow(info, target, cur, out + static_cast<size_t>(y) * outPitch, w, paletteColour, paletteCover);
        // The row just finished becomes the row above the next, and the older one is overwritten.
        std::swap(prev, cur);
    }
    return true;
}

struct SpngFree {
    void operator()(spng_ctx* c) const {
        if (c) spng_ctx_free(c);
    }
};

// Every other PNG (16-bit, fewer than 8 bits, interlaced) through libspng.
bool decodePngOther(const std::uint8_t* data, size_t size, Target target, Sink& sink, std::string* error) {
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!ctx) {
        setError(error, "PNG decoder unavailable");
        return false;
    }
    spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    int rc = spng_get_ihdr(ctx.get(), &ihdr);
    // A failed header read leaves rc set and skips the decoding, so it is reported by the shared
    // rc test below, in libspng's own words.
    if (rc == 0 && !sizeAllowed(ihdr.width, ihdr.height, error)) return false;
    const int w = static_cast<int>(ihdr.width), h = static_cast<int>(ihdr.height);
    const bool colour = target == Target::Colour;
    // Colour decodes in place; a mask goes through RGBA rows of its own first.
    PixelBuffer rgba;
    std::uint8_t* into = nullptr;
    if (rc == 0) {
        if (colour) {
            into = sink.make(w, h, 4, 0);
        } else {
            rgba = PixelBuffer(w, h, 4);
            into = rgba.data();
        }
        if (!into) {
            setError(error, "out of memory for a PNG");
            return false;
        }
        // libspng brings every depth and colour type to 8-bit RGBA, and SPNG_DECODE_TRNS makes it
        // apply tRNS, so neither needs handling here.
        rc = spng_decode_image(ctx.get(), into, static_cast<size_t>(w) * 4 * h, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (rc != 0) {
        setError(error, std::string("damaged PNG (") + spng_strerror(rc) + ")");
        return false;
    }
    if (colour) {
        for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) std::swap(into[i * 4], into[i * 4 + 2]);
        return true;
    }
    // For a mask the sink is asked only once the decoding has succeeded, and the RGBA rows exist
    // only until they are reduced to coverage.
    std::uint8_t* cover = sink.make(w, h, 1, 0);
    if (!cover) {
        setError(error, "out of memory for a mask");
        return false;
    }
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i)
        cover[i] = coverageOf(into[i * 4], into[i * 4 + 1], into[i * 4 + 2], into[i * 4 + 3]);
    return true;
}

bool decodePng(const std::uint8_t* data, size_t size, Target target, Sink& sink, std::string* error) {
    PngInfo info;
    if (!readPngChunks(data, size, info, false, error)) return false;
    if (info.depth == 8 && info.interlace == 0) {
        bool retry = false;
        if (decodePng8(info, target, sink, error, &retry)) return true;
        // Without retry the failure is final and its text is already set. With retry,
        // decodePngOther asks the same sink again, so a Sink must accept a second make whose
        // memory replaces the first.
        if (!retry) return false;
    }
    return decodePngOther(data, size, target, sink, error);
}

// ---- anything else SDL_image reads ----


bool decodeOther(const std::uint8_t* data, size_t size, Target target, Sink& sink, std::string* error) {
    // SDL takes the length as an int, so it is capped at the largest one rather than turning
    // negative.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(std::min<size_t>(size, 0x7fffffff)));
    // The 1 hands the stream over to IMG_Load_RW, which closes it whether or not the loading
    // works.
    std::unique_ptr<SDL_Surface, detail::SurfaceFree> loaded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!loaded) {
        setError(error, std::string("not a picture (") + IMG_GetError() + ")");
        return false;
    }
    if (!sizeAllowed(loaded->w, loaded->h, error)) return false;
    // ARGB8888 names a 32-bit number; on a little-endian machine its bytes lie in memory as B, G,
    // R, A, the order Colour wants, so rows can be copied as they are.
    std::unique_ptr<SDL_Surface, detail::SurfaceFree> bgra(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!bgra) {
        setError(error, std::string("cannot convert picture: ") + SDL_GetError());
        return false;
    }
    const bool colour = target == Target::Colour;
    std::uint8_t* out = sink.make(bgra->w, bgra->h, colour ? 4 : 1, 0);
    if (!out) {
        setError(error, "out of memory for a picture");
        return false;
    }
    for (int y = 0; y < bgra->h; ++y) {
        // SDL may pad its rows, so the source advances by pitch and the output by the bare width.
        // One copy of the whole block would shear the picture when they differ.
        const auto* s = static_cast<const std::uint8_t*>(bgra->pixels) + static_cast<size_t>(y) * bgra->pitch;
        std::uint8_t* o = out + static_cast<size_t>(y) * bgra->w * (colour ? 4 : 1);
        if (colour) {
            std::memcpy(o, s, static_cast<size_t>(bgra->w) * 4);
        } else {
            for (int x = 0; x < bgra->w; ++x) o[x] = coverageOf(s[x * 4 + 2], s[x * 4 + 1], s[x * 4], s[x * 4 + 3]);
        }
    }
    return true;
}

// Keeps the pixels in a buffer of its own. Each make replaces the earlier buffer, which is what
// the second PNG attempt relies on.
struct BufferSink : Sink {
    PixelBuffer buffer;
    std::uint8_t* make(int w, int h, int channels, size_t extra) override {
        buffer = PixelBuffer(w, h, channels, extra);
        return buffer.data();
    }
};

}  // namespace

// Gives the full size, before any halving, and sets out only on success. PNG needs just its first
// chunk and JPEG just its header, so a true result does not promise that the pixels will decode.
bool readHeader(const std::uint8_t* data, size_t size, Header& out, std::string* error) {
    if (isPng(data, size)) {
        PngInfo info;
        if (!readPngChunks(data, size, info, true, error)) return false;
        out.width = static_cast<int>(info.width);
        out.height = static_cast<int>(info.height);
        out.jpeg = false;
        return true;
    }
    if (isJpeg(data, size)) {
        tjhandle tj = jpegDecoder();
        int w = 0, h = 0, subsamp = 0, colourspace = 0;
        if (!tj || tjDecompressHeader3(tj, data, static_cast<unsigned long>(size), &w, &h, &subsamp, &colourspace) != 0) {
            setError(error, std::string("damaged JPEG: ") + (tj ? tjGetErrorStr2(tj) : "no decoder"));
            return false;
        }
        if (!sizeAllowed(w, h, error)) return false;
        out.width = w;
        out.height = h;
        out.jpeg = true;
        return true;
    }
    // Other formats have no cheap header reader here: decode to learn the size.
    BufferSink any;
    // Coverage is asked for because the sink then holds one byte a pixel instead of four.
    if (!decodeOther(data, size, Target::Coverage, any, error)) return false;
    out.width = any.buffer.width();
    out.height = any.buffer.height();
    out.jpeg = false;
    return true;
}

// Sides round down but never below 1: 5 x 3 gives 2 x 1, and the fifth column and third row are
// not read. The min calls take effect only when a side is already 1, where the same row or column
// is used twice. Anything but one channel is treated as four with alpha last.
PixelBuffer halve(const PixelBuffer& from) {
    const int w = std::max(1, from.width() / 2), h = std::max(1, from.height() / 2);
    PixelBuffer to(w, h, from.channels());
    if (!to) return {};
    const int fw = from.width(), fh = from.height();
    if (from.channels() == 1) {
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* r0 = from.row(std::min(fh - 1, 2 * y));
            const std::uint8_t* r1 = from.row(std::min(fh - 1, 2 * y + 1));
            std::uint8_t* o = to.row(y);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(fw - 1, 2 * x), x1 = std::min(fw - 1, 2 * x + 1);
                // Adding 2 before the shift rounds to nearest, with halves going up: 10, 10, 11
                // and 11 give (42 + 2) >> 2 = 11.
                o[x] = static_cast<std::uint8_t>((r0[x0] + r0[x1] + r1[x0] + r1[x1] + 2) >> 2);
            }
        }
        return to;
    }
    // Each pixel averages a 2 x 2 block, weighting colours by their alpha (an odd
    // last row or column repeats its edge).
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* r0 = from.row(std::min(fh - 1, 2 * y));
        const std::uint8_t* r1 = from.row(std::min(fh - 1, 2 * y + 1));
        std::uint8_t* o = to.row(y);
        for (int x = 0; x < w; ++x, o += 4) {
            const size_t x0 = static_cast<size_t>(std::min(fw - 1, 2 * x)) * 4;
            const size_t x1 = static_cast<size_t>(std::min(fw - 1, 2 * x + 1)) * 4;
            const std::uint8_t* p[4] = {r0 + x0, r0 + x1, r1 + x0, r1 + x1};
            unsigned c0 = 0, c1 = 0, c2 = 0, a = 0;
            for (const std::uint8_t* q : p) {
                // Weighting keeps the hidden colour of clear pixels from bleeding into edges. One
                // opaque pixel of 200 beside three clear ones gives c0 = 51000 and a = 255, so the
                // colour stays 200 and only the alpha falls, to (255 + 2) / 4 = 64. The sums reach
                // at most 260100.
                c0 += q[0] * q[3];
                c1 += q[1] * q[3];
                c2 += q[2] * q[3];
                a += q[3];
            }
            // Half the divisor is added to round to nearest. When all four pixels are clear, a is
            // 0 and the colour becomes 0 instead of being divided by zero.
            o[0] = static_cast<std::uint8_t>(a ? (c0 + a / 2) / a : 0);
            o[1] = static_cast<std::uint8_t>(a ? (c1 + a / 2) / a : 0);
            o[2] = static_cast<std::uint8_t>(a ? (c2 + a / 2) / a : 0);
            o[3] = static_cast<std::uint8_t>((a + 2) / 4);
        }
    }
    return to;
}

// JPEG is sent off first because its decoder does its own shrinking; the others use the sink
// directly when nothing is to be halved. Only JPEG receives warning, so for other formats the
// caller's string is left untouched.
bool decodeInto(const std::uint8_t* data, size_t size, Target target, int halvings, Sink& sink, std::string* error,
                std::string* warning) {
    if (!data || size == 0) {
        setError(error, "empty file");
        return false;
    }
    if (isJpeg(data, size)) return decodeJpeg(data, size, target, halvings, sink, error, warning);
    if (halvings <= 0)
        return isPng(data, size) ? decodePng(data, size, target, sink, error)
                                 : decodeOther(data, size, target, sink, error);
    // Decoded whole, then averaged down.
    BufferSink full;
    if (!(isPng(data, size) ? decodePng(data, size, target, full, error)
                            : decodeOther(data, size, target, full, error)))
        return false;
    PixelBuffer small = std::move(full.buffer);
    // 100 x 60 with two halvings goes through 50 x 30 to 25 x 15. If halve runs out of memory it
    // returns an empty buffer, which ends the loop and is reported below.
    for (int i = 0; small && i < halvings; ++i) small = halve(small);
    std::uint8_t* out = small ? sink.make(small.width(), small.height(), small.channels(), 0) : nullptr;
    if (!out) {
        setError(error, "out of memory for a picture");
        return false;
    }
    for (int y = 0; y < small.height(); ++y) std::memcpy(out + y * small.pitch(), small.row(y), small.pitch());
    return true;
}

// An empty buffer means failure. A damaged JPEG that could still be decoded returns its pixels, so
// a caller who cares must look at warning as well.
PixelBuffer decodeMemory(const std::uint8_t* data, size_t size, Target target, int halvings, std::string* error,
                         std::string* warning) {
    BufferSink sink;
    if (!decodeInto(data, size, target, halvings, sink, error, warning)) return {};
    return std::move(sink.buffer);
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff n = in.tellg();
    // tellg gives -1 when the position cannot be had, and turning that into a size would ask for
    // an enormous string.
    if (n < 0) return false;
    in.seekg(0);
    bytes.resize(static_cast<size_t>(n));
    // An empty file counts as read and leaves bytes empty; decodeInto then reports it as an empty
    // file rather than an unreadable one.
    if (n > 0) in.read(bytes.data(), n);
    return static_cast<bool>(in) || in.gcount() == n;
}

PixelBuffer decodeFile(const std::string& path, Target target, int halvings, std::string* error, std::string* warning) {
    // Must live until decodeMemory returns, because the decoders work from pointers into it.
    std::string bytes;
    if (!readFile(path, bytes)) {
        setError(error, "cannot read the file");
        return {};
    }
    return decodeMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), target, halvings, error,
                        warning);
}

}  // namespace eng::decode

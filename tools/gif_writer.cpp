/*
 * Turns a list of images into the bytes of one GIF in two passes over the pixels. The first pass
 * gathers colours, both in an exact table and as sums in coarse bins, and from these one palette
 * is fixed for the whole animation. The second pass maps pixels to palette indices, packs them
 * with the LZW coder and cuts the result into length-prefixed blocks. The palette has to be
 * settled before any frame is written, because the global colour table precedes the first frame.
 * Writing to disk is a thin layer over the encoder.
 */
#include "gif_writer.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

namespace gif {

namespace {

struct Colour {
    int r = 0, g = 0, b = 0;
};

// Colours are counted in 5 bits per channel.
int binOf(QRgb c) { return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3); }

// The full sums let a palette entry be the true mean of its pixels. Reds 200 and 206 share the
// 5-bit value 25 and average to 203, while the 5-bit value alone would give back 200.
struct Bin {
    int index;
    long long count;
    long long r, g, b;  // sums of the full 8-bit values
};

// Undoes binOf() for one channel: 0 is red, 1 green, 2 blue. Bin 32257 is (31 << 10) | (16 << 5) |
// 1, so channel 1 yields 16.
int channel(int bin, int ch) { return (bin >> (10 - 5 * ch)) & 31; }

// Median cut over the colour bins: splits the box that is most worth it along
// its longest side at the weighted median, until `wanted` boxes exist.
std::vector<Colour> medianCut(std::vector<Bin> bins, int wanted) {
    // Boxes are disjoint index ranges over the shared bins vector. Sorting inside one range
    // therefore leaves the other boxes valid.
    struct Box {
        std::size_t begin, end;  // range in bins
    };
    std::vector<Box> boxes = {{0, bins.size()}};
    auto extent = [&](const Box& box, int& longest) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 31, hi = 0;
            for (std::size_t i = box.begin; i < box.end; ++i) {
                lo = std::min(lo, channel(bins[i].index, ch));
                hi = std::max(hi, channel(bins[i].index, ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                longest = ch;
            }
        }
        return best;
    };
    // The loop can end with fewer boxes than wanted: a box with one bin or without any extent is
    // not split, and when no box qualifies the search stops.
    while (static_cast<int>(boxes.size()) < wanted) {
        int chosen = -1, axis = 0;
        double score = 0;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            if (boxes[k].end - boxes[k].begin < 2) continue;
            int longest = 0;
            const int side = extent(boxes[k], longest);
            if (side == 0) continue;
            long long count = 0;
            for (std::size_t i = boxes[k].begin; i < boxes[k].end; ++i) count += bins[i].count;
            // Weighting the side by the pixel count favours colours that cover much of the picture
            // over rare outliers.
            const double s = static_cast<double>(side) * static_cast<double>(count);
            if (s > score) {
                score = s;
                chosen = static_cast<int>(k);
                axis = longest;
            }
        }
        if (chosen < 0) break;
        Box box = boxes[static_cast<std::size_t>(chosen)];
        std::sort(bins.begin() + static_cast<long>(box.begin), bins.begin() + static_cast<long>(box.end),
                  [axis](const Bin& a, const Bin& b) {
                      const int ca = channel(a.index, axis), cb = channel(b.index, axis);
                      // Equal channel values fall back to the bin index, so the same input gives
                      // the same palette on each run.
                      return ca != cb ? ca < cb : a.index < b.index;
                  });
        long long total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += bins[i].count;
        long long running = 0;
        std::size_t split = box.begin + 1;
        // Stopping before the last bin keeps both halves non-empty. Counts 1, 1, 6 give running
        // sums 1 and 2, never half of 8, so the split ends after the second bin.
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            running += bins[i].count;
            split = i + 1;
            if (running * 2 >= total) break;
        }
        boxes[static_cast<std::size_t>(chosen)] = {box.begin, split};
        boxes.push_back({split, box.end});
    }
    std::vector<Colour> palette;
    for (const Box& box : boxes) {
        long long n = 0, r = 0, g = 0, b = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            n += bins[i].count;
            r += bins[i].r;
            g += bins[i].g;
            b += bins[i].b;
        }
        if (n == 0) continue;
        palette.push_back({static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)});
    }
    return palette;
}

// Packs codes of varying width, lowest bit first. At most 7 bits wait between calls, so a 12-bit
// code fits easily in the 32-bit buffer. After put(256, 9) the byte 0 is out and a single 1 bit
// waits for the next code.
class BitWriter {
public:
    void put(int code, int bits) {
        buffer_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<char>(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray finish() {
        if (count_ > 0) bytes_.push_back(static_cast<char>(buffer_ & 0xFF));
        buffer_ = 0;
        count_ = 0;
        return bytes_;
    }

private:
    QByteArray bytes_;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

// LZW with 8-bit symbols, as GIF wants it.
QByteArray lzw(const std::vector<std::uint8_t>& pixels) {
    constexpr int kMinCodeSize = 8;
    constexpr int kClear = 1 << kMinCodeSize;
    constexpr int kEnd = kClear + 1;
    // next[code][value] is the code of that string extended by one pixel. Zero can mean "no entry"
    // because new codes start at 258.
    std::vector<std::array<std::uint16_t, 256>> next(4096);
    auto reset = [&] {
        for (auto& n : next) n.fill(0);
    };
    reset();
    BitWriter out;
    int codeSize = kMinCodeSize + 1;
    int maxCode = kEnd;
    out.put(kClear, codeSize);
    int current = -1;
    for (std::uint8_t value : pixels) {
        if (current < 0) {
            current = value;
            continue;
        }
        const std::uint16_t found = next[static_cast<std::size_t>(current)][value];
        if (found) {
            current = found;
            continue;
        }
        out.put(current, codeSize);
        next[static_cast<std::size_t>(current)][value] = static_cast<std::uint16_t>(++maxCode);
        // The width grows one entry later than the table seems to need, since a decoder adds its
        // entries one code behind: entry 512, not 511, moves the codes from 9 to 10 bits.
        if (maxCode >= (1 << codeSize)) ++codeSize;
        // The table is full at 12 bits. The clear code still goes out at the old width, and only
        // then are table and width reset.
        if (maxCode == 4095) {
            out.put(kClear, codeSize);
            reset();
            codeSize = kMinCodeSize + 1;
            maxCode = kEnd;
        }
        current = value;
    }
    if (current >= 0) out.put(current, codeSize);
    out.put(kEnd, codeSize);
    return out.finish();
}

void putWord(QByteArray& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

QByteArray encode(const std::vector<QImage>& input, int delayCentiseconds) {
    if (input.empty()) return {};
    const int width = input.front().width(), height = input.front().height();
    std::vector<QImage> frames;
    // One 32-bit format without premultiplied alpha lets both passes read pixels directly as QRgb.
    for (const QImage& f : input) frames.push_back(f.convertToFormat(QImage::Format_ARGB32));

    bool transparent = false;
    std::map<QRgb, long long> exact;
    std::vector<Bin> bins(32768);
    for (int i = 0; i < 32768; ++i) bins[static_cast<std::size_t>(i)] = {i, 0, 0, 0, 0};
    for (const QImage& f : frames) {
        for (int y = 0; y < height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb c = line[x];
                if (qAlpha(c) < 128) {
                    transparent = true;
                    continue;
                }
                const QRgb opaque = c | 0xFF000000u;
                // Counting stops at 257 different colours, enough to prove that an exact palette
                // cannot fit, and keeps the map small for photographic input.
                if (exact.size() <= 256) ++exact[opaque];
                Bin& b = bins[static_cast<std::size_t>(binOf(opaque))];
                ++b.count;
                b.r += qRed(opaque);
                b.g += qGreen(opaque);
                b.b += qBlue(opaque);
            }
        }
    }
    // Transparency takes one palette index, which leaves 255 for colours.
    const int room = transparent ? 255 : 256;

    // The palette: the exact colours when they fit, else a median cut.
    std::vector<Colour> palette;
    const bool useExact = static_cast<int>(exact.size()) <= room;
    if (useExact) {
        for (const auto& [c, n] : exact) palette.push_back({qRed(c), qGreen(c), qBlue(c)});
    } else {
        std::vector<Bin> used;
        for (const Bin& b : bins)
            if (b.count) used.push_back(b);
        palette = medianCut(used, room);
    }
    // Fully transparent input has no colours. The black filler gives the table an entry and puts
    // the transparent index at 1.
    if (palette.empty()) palette.push_back({0, 0, 0});
    const int transparentIndex = transparent ? static_cast<int>(palette.size()) : -1;

    auto nearest = [&](int r, int g, int b) {
        int best = 0;
        long long bestDistance = -1;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const long long dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
            const long long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    };
    std::map<QRgb, int> exactIndex;
    if (useExact) {
        int i = 0;
        for (const auto& [c, n] : exact) exactIndex[c] = i++;
    }
    // Caches the palette entry per bin, so the linear search runs once for a bin and the first
    // colour met there decides for the others.
    std::vector<int> binIndex(32768, -1);

    QByteArray out("GIF89a");
    putWord(out, width);
    putWord(out, height);
    out.push_back(static_cast<char>(0xF7));  // global table of 256 entries
    out.push_back(static_cast<char>(transparent ? transparentIndex : 0));
    out.push_back('\0');
    for (int i = 0; i < 256; ++i) {
        const Colour c = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : Colour{};
        out.push_back(static_cast<char>(c.r));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.b));
    }
    const bool animated = frames.size() > 1;
    if (animated) {
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        putWord(out, 0);  // loop forever
        out.push_back('\0');
    }
    for (const QImage& f : frames) {
        if (animated || transparent) {
            out.append("\x21\xF9\x04", 3);
            // Disposal 2 clears a frame before the next one, otherwise old pixels would show
            // through transparent areas. Opaque frames cover everything and can stay (1).
            const int disposal = transparent ? 2 : 1;
            out.push_back(static_cast<char>((disposal << 2) | (transparent ? 1 : 0)));
            putWord(out, delayCentiseconds);
            out.push_back(static_cast<char>(transparent ? transparentIndex : 0));
            out.push_back('\0');
        }
        out.push_back(',');
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, width);
        putWord(out, height);
        out.push_back('\0');

        std::vector<std::uint8_t> indices;
        indices.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb c = line[x];
                int index;
                if (qAlpha(c) < 128) {
                    index = transparentIndex;
                } else if (useExact) {
                    index = exactIndex[c | 0xFF000000u];
                } else {
                    int& cached = binIndex[static_cast<std::size_t>(binOf(c))];
                    if (cached < 0) cached = nearest(qRed(c), qGreen(c), qBlue(c));
                    index = cached;
                }
                indices.push_back(static_cast<std::uint8_t>(index));
            }
        }
        // This minimum code size has to agree with kMinCodeSize in lzw().
        out.push_back('\x08');
        const QByteArray data = lzw(indices);
        // A block's length is one byte, so 600 bytes become blocks of 255, 255 and 90, closed by a
        // zero length.
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const qsizetype n = std::min<qsizetype>(255, data.size() - at);
            out.push_back(static_cast<char>(n));
            out.append(data.constData() + at, n);
        }
        out.push_back('\0');
    }
    out.push_back(';');
    return out;
}

bool write(const QString& path, const std::vector<QImage>& frames, int delayCentiseconds) {
    const QByteArray bytes = encode(frames, delayCentiseconds);
    QFile file(path);
    // The empty check comes before open(), so a call without frames does not truncate an existing
    // file. The flush brings out write errors still held in the buffer.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace gif

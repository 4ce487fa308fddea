/*
 * Takes a PNG apart in stages that each rely on the one before: ReadPng verifies the chunks and
 * joins the IDAT bodies, inflates them in one go, compares the length with what IHDR implies, then
 * unfilters the rows from top to bottom into samples. The first failure ends the work with a
 * message in Read::error, and whatever was filled in before it stays. Pngcheck shares nothing with
 * that path: it writes the bytes to a temporary file and returns what the external tool says of
 * it.
 */
#pragma once
// Reads a PNG the long way, independently of libpng: checks the signature,
// every chunk's CRC and the order IHDR, IDAT..., IEND, inflates the image data
// as one zlib stream (its checksum included) and undoes each row's filter,
// giving the samples in file order. And runs pngcheck, a second independent
// checker, on the same bytes.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace pngstructure {

struct Read {
    std::string error; // empty when the file is sound
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, channels = 0;
    std::vector<std::uint16_t> samples; // row by row, channel by channel
    int idatChunks = 0;
    std::vector<int> filters; // each row's filter type

    std::uint16_t At(std::uint32_t x, std::uint32_t y, int channel) const
    {
        // Samples are interleaved: with width 4 and 3 channels, At(1, 2, 2) reads index (2 * 4 +
        // 1) * 3 + 2 = 29. The caller keeps x, y and channel in range; x equal to width would land
        // on the next row.
        return samples[(std::size_t(y) * width + x) * std::size_t(channels) + std::size_t(channel)];
    }
};

namespace detail {

inline std::uint32_t Be32(unsigned char const* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

inline int Paeth(int a, int b, int c)
{
    // Picks the neighbour nearest to a + b - c, ties going to a, then b. For 10, 20 and 15, p is
    // 15 and the distances are 5, 5 and 0, so c is returned.
    int const p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace detail

template <class Bytes>
Read ReadPng(Bytes const& file)
{
    Read r;
    auto const* bytes = reinterpret_cast<unsigned char const*>(file.data());
    std::size_t const size = file.size();
    static unsigned char const kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes))
        return r.error = "no PNG signature", r;
    std::vector<unsigned char> data;
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        // Length, type and CRC take four bytes each, so no chunk is shorter than 12. Knowing this,
        // the subtraction in the length check below cannot wrap.
        if (size - at < 12)
            return r.error = "truncated chunk", r;
        std::uint32_t const length = detail::Be32(bytes + at);
        std::string const type(reinterpret_cast<char const*>(bytes + at + 4), 4);
        if (length > size - at - 12)
            return r.error = "chunk " + type + " runs past the end", r;
        unsigned char const* body = bytes + at + 8;
        // The CRC covers the type and the body but not the length field, hence the start at the
        // type and the 4 extra bytes.
        uLong const crc = crc32(crc32(0, nullptr, 0), bytes + at + 4, length + 4);
        if (crc != detail::Be32(body + length))
            return r.error = "bad CRC in " + type, r;
        if (at == 8 && type != "IHDR")
            return r.error = "IHDR is not first", r;
        if (type == "IHDR") {
            if (length != 13)
                return r.error = "IHDR of the wrong length", r;
            r.width = detail::Be32(body);
            r.height = detail::Be32(body + 4);
            r.bitDepth = body[8];
            int const colour = body[9];
            // Palette images (colour type 3) get 0 channels here and are refused just below.
            r.channels = colour == 6 ? 4 : colour == 2 ? 3 : colour == 0 ? 1 : colour == 4 ? 2 : 0;
            if (r.channels == 0 || (r.bitDepth != 8 && r.bitDepth != 16) || body[10] != 0 || body[11] != 0
                || body[12] != 0)
                return r.error = "IHDR outside what this reader takes", r;
        } else if (type == "IDAT") {
            data.insert(data.end(), body, body + length);
            ++r.idatChunks;
        } else if (type == "IEND") {
            ended = true;
            // This also refuses an IEND that has a body, since the file then reaches beyond at +
            // 12.
            if (at + 12 != size)
                return r.error = "bytes after IEND", r;
        } else if (!(type[0] & 0x20)) {
            // A clear 0x20 bit means an upper-case first letter, the mark of a chunk no decoder
            // may skip: PLTE ends here, while tEXt is passed over once its CRC has matched.
            return r.error = "unknown critical chunk " + type, r;
        }
        at += 12 + length;
    }
    std::size_t const pixel = std::size_t(r.channels) * std::size_t(r.bitDepth / 8);
    std::size_t const rowBytes = pixel * r.width;
    // Each row has one filter byte before its pixels. The spare byte at the end lets a stream that
    // is one byte too long still finish and be reported by its count: 2 x 2 pixels of 8-bit RGB
    // need 14 bytes, and raw holds 15.
    std::vector<unsigned char> raw(rowBytes * r.height + r.height + 1);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return r.error = "zlib", r;
    z.next_in = data.data();
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size());
    int const inflated = inflate(&z, Z_FINISH);
    std::size_t const produced = raw.size() - z.avail_out;
    std::size_t const left = z.avail_in;
    inflateEnd(&z);
    // A file without any IDAT is caught here too, as inflate cannot reach the end of a stream with
    // no input.
    if (inflated != Z_STREAM_END)
        return r.error = "the image data is not one whole zlib stream (" + std::to_string(inflated) + ")", r;
    if (left != 0)
        return r.error = "data after the zlib stream", r;
    if (produced != (rowBytes + 1) * r.height)
        return r.error = "the image data holds " + std::to_string(produced) + " bytes, not "
                   + std::to_string((rowBytes + 1) * r.height),
               r;
    std::vector<unsigned char> previous(rowBytes, 0), row(rowBytes);
    r.samples.reserve(std::size_t(r.width) * r.height * std::size_t(r.channels));
    for (std::uint32_t y = 0; y < r.height; ++y) {
        unsigned char const* in = raw.data() + y * (rowBytes + 1);
        int const filter = in[0];
        r.filters.push_back(filter);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // a is the byte one pixel to the left, b the one above, c the one above a. Neighbours
            // outside the picture count as 0, which is why previous starts out zeroed.
            int const a = i >= pixel ? row[i - pixel] : 0, b = previous[i], c = i >= pixel ? previous[i - pixel] : 0;
            int const predicted = filter == 0 ? 0
                : filter == 1                 ? a
                : filter == 2                 ? b
                : filter == 3                 ? (a + b) / 2
                : filter == 4                 ? detail::Paeth(a, b, c)
                                              : -1;
            if (predicted < 0)
                return r.error = "unknown filter " + std::to_string(filter), r;
            // The sum wraps modulo 256, as the filters require: 200 + 100 is stored as 44.
            row[i] = static_cast<unsigned char>(in[1 + i] + predicted);
        }
        // 16-bit samples are stored high byte first, so 0x12, 0x34 becomes 0x1234. 8-bit ones keep
        // their value and are not scaled up.
        for (std::size_t i = 0; i < rowBytes; i += r.bitDepth / 8)
            r.samples.push_back(r.bitDepth == 16 ? std::uint16_t(row[i] << 8 | row[i + 1]) : row[i]);
        // The next row predicts from unfiltered bytes, so the finished row becomes previous. The
        // old bytes now in row do no harm: each is overwritten before it is read as a left
        // neighbour.
        previous.swap(row);
    }
    return r;
}

// pngcheck's verdict on the bytes: empty when it finds the file sound, else
// what it printed (or why it could not run).
template <class Bytes>
std::string Pngcheck(Bytes const& file)
{
    // Must be a writable array, because mkstemp replaces the X's in place with the name it chose.
    char path[] = "/tmp/pngcheck-XXXXXX";
    int const fd = mkstemp(path);
    if (fd < 0)
        return "cannot make a temporary file";
    bool const written = write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
    close(fd);
    std::string said = written ? "" : "cannot write the temporary file";
    if (written) {
        std::string const command = std::string("pngcheck -q ") + path + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        if (!out) {
            said = "cannot run pngcheck";
        } else {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, out))
                said += buffer;
            // The exit status decides: output from a successful run is dropped, and a silent
            // failure gets a message of its own, so an empty result always means success.
            int const status = pclose(out);
            if (status == 0)
                said.clear();
            else if (said.empty())
                said = "pngcheck failed (is it installed? scripts/setup installs it)";
        }
    }
    unlink(path);
    return said;
}

} // namespace pngstructure

/*
 * Turns the bytes of a GIF89a file into a File with its Frames. Read takes the header and the
 * optional global table, then goes from block to block until the trailer or the end of the bytes.
 * A delay from a control extension is held and given to the images after it. Each image's
 * sub-blocks go to DecodeLzw, which can also be called alone to get the list of codes. An unknown
 * block or an impossible code throws std::runtime_error.
 */
#pragma once
// A small GIF reader for the writer's tests: walks the blocks of a file and decodes each frame's LZW
// data, recording the codes it read, so that a test can check the file layout and the code stream.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace gif_test {

// A code with the number of bits it was read at, so that a test can see where the width grows or
// restarts.
struct Code
{
    int value;
    int width;
};

// Decodes LZW sub-block data at minimum code size 8 into indices, recording every code.
inline std::vector<std::uint8_t> DecodeLzw(const std::vector<std::uint8_t>& blocks, std::vector<Code>* codes)
{
    std::vector<std::uint8_t> data;
    for (std::size_t at = 0; at < blocks.size();) {
        const int length = blocks[at++];
        // Each sub-block is a length byte and that many bytes. A zero length ends the data, and so
        // does a length that runs past the end.
        if (length == 0 || at + length > blocks.size()) {
            break;
        }
        data.insert(data.end(), blocks.begin() + at, blocks.begin() + at + length);
        at += length;
    }
    std::vector<std::vector<std::uint8_t>> table;
    auto reset = [&] {
        // Entries 256 (clear) and 257 (end) stay empty and only hold their places, so that the
        // first string added gets code 258.
        table.assign(258, {});
        for (int i = 0; i < 256; ++i) {
            table[i] = {static_cast<std::uint8_t>(i)};
        }
    };
    reset();
    std::vector<std::uint8_t> out;
    std::size_t bit = 0;
    int width = 9;
    int previous = -1;
    // Bits left over at the end that are too few for a code are padding and are dropped.
    while (bit + width <= data.size() * 8) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit) {
            // Codes are packed from the lowest bit up and may cross bytes: 256 at 9 bits is a zero
            // byte and then the lowest bit of the next.
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        }
        if (codes) {
            codes->push_back({code, width});
        }
        if (code == 256) {
            reset();
            width = 9;
            // With no previous code, the first code after a clear adds no entry to the table.
            previous = -1;
            continue;
        }
        if (code == 257) {
            break;
        }
        std::vector<std::uint8_t> entry;
        if (code < static_cast<int>(table.size())) {
            entry = table[code];
        } else if (code == static_cast<int>(table.size()) && previous >= 0) {
            // The code names the entry that this very step will add, which must be the previous
            // string and its own first byte. Indices 7, 7, 7 come as 7 and 258: the table still
            // has 258 entries, so 258 is read as 7, 7.
            entry = table[previous];
            entry.push_back(table[previous][0]);
        } else {
            throw std::runtime_error("bad LZW code " + std::to_string(code));
        }
        out.insert(out.end(), entry.begin(), entry.end());
        // A full table of 4096 entries takes no more, and codes stay at 12 bits until a clear.
        if (previous >= 0 && table.size() < 4096) {
            std::vector<std::uint8_t> added = table[previous];
            added.push_back(entry[0]);
            table.push_back(added);
            // Adding entry 511 makes the size 512, so the next code is read at 10 bits.
            if (table.size() == (1u << width) && width < 12) {
                width += 1;
            }
        }
        previous = code;
    }
    return out;
}

struct Frame
{
    int width = 0;
    int height = 0;
    int delay = 0;
    bool local_table = false;
    // The local table's entries (three bytes each); empty without one.
    std::vector<std::uint8_t> table;
    std::vector<std::uint8_t> indices;
};

struct File
{
    int width = 0;
    int height = 0;
    int packed = 0;
    int global_entries = 0;
    std::vector<std::uint8_t> global_table;
    bool loops = false;
    // Stays -1 without a loop extension, which keeps that case apart from a stored count of 0.
    int repeat = -1;
    std::vector<Frame> frames;
    bool trailer = false;
};

inline File Read(const std::vector<std::uint8_t>& bytes)
{
    // Words are stored low byte first: 0x40, 0x9C is 40000. A read past the end throws through
    // at().
    auto word = [&](std::size_t at) { return bytes.at(at) | (bytes.at(at + 1) << 8); };
    if (bytes.size() < 13 || std::string(bytes.begin(), bytes.begin() + 6) != "GIF89a") {
        throw std::runtime_error("no GIF89a header");
    }
    File file;
    file.width = word(6);
    file.height = word(8);
    file.packed = bytes[10];
    std::size_t at = 13;
    if (file.packed & 0x80) {
        // The low three bits n mean 2^(n + 1) entries: 0xF4 has n = 4, so 32 entries and 96 bytes.
        file.global_entries = 1 << ((file.packed & 7) + 1);
        file.global_table.assign(bytes.begin() + 13, bytes.begin() + 13 + 3 * file.global_entries);
        at += 3 * file.global_entries;
    }
    int delay = 0;
    while (at < bytes.size()) {
        const int kind = bytes[at++];
        if (kind == 0x3B) {
            file.trailer = true;
            break;
        }
        if (kind == 0x21) {
            const int label = bytes.at(at++);
            if (label == 0xF9) {
                // Here at is on the length byte; a byte of flags follows it, then the delay.
                delay = word(at + 2);
            }
            if (label == 0xFF &&
                std::string(bytes.begin() + at + 1, bytes.begin() + at + 12) == "NETSCAPE2.0") {
                file.loops = true;
                // The 11 letters of the name end at at + 11. A length byte and an id byte follow,
                // then the count.
                file.repeat = word(at + 14);
            }
            // Steps over the sub-blocks by their lengths, so extensions with other labels are
            // skipped in the same way.
            while (bytes.at(at) != 0) {
                at += bytes[at] + 1;
            }
            at += 1;
            continue;
        }
        if (kind != 0x2C) {
            throw std::runtime_error("unknown block " + std::to_string(kind));
        }
        Frame frame;
        // The left and top words take the first 4 bytes of the descriptor, which is 9 bytes long
        // with its flags.
        frame.width = word(at + 4);
        frame.height = word(at + 6);
        frame.delay = delay;
        const int packed = bytes.at(at + 8);
        at += 9;
        frame.local_table = (packed & 0x80) != 0;
        if (frame.local_table) {
            const std::size_t table_bytes = 3u << ((packed & 7) + 1);
            frame.table.assign(bytes.begin() + at, bytes.begin() + at + table_bytes);
            at += table_bytes;
        }
        at += 1; // minimum code size
        const std::size_t start = at;
        while (bytes.at(at) != 0) {
            at += bytes[at] + 1;
        }
        at += 1;
        // The range takes in the closing zero length, which is where DecodeLzw stops collecting.
        frame.indices =
            DecodeLzw(std::vector<std::uint8_t>(bytes.begin() + start, bytes.begin() + at), nullptr);
        file.frames.push_back(std::move(frame));
    }
    return file;
}

} // namespace gif_test

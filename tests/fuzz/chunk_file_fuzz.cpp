// libFuzzer entry for the chunk file reader: any bytes are decoded as the compressed container and
// read into a chunk image (cells, material names, colours, bodies). The reader must never read past
// its bytes, never allocate for a size the header or the bytes cannot back, and must leave a damaged
// file's image reset. The same bytes are also read as a pixel scene's colour-to-material map, decoded
// as a bare FastLZ block, and encoded as a payload that must come back whole. Built and run by
// scripts/fuzz-chunk.sh, not by the normal build.

#include "grid/cells/cell_factory.h"
#include "grid/files/chunk_file.h"
#include "grid/files/fastlz_block.h"
#include "reflection/serializer.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// An image with no cell factory materials beyond air: every name read is unknown.
const CellFactory& Factory()
{
    static const CellFactory factory;
    return factory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    {
        // Every entry read took its eight bytes after the count.
        std::map<uint32_t, int32_t> colors;
        network_utils::CSerialLoader loader(bytes);
        grid::SerializeColorMaterialMap(&loader, colors);
        Check(colors.empty() || 4 + colors.size() * 8 <= size);
    }

    {
        // A block that decodes gave exactly the size asked for, and nothing else.
        const std::size_t asked = size < 2 ? 0 : (std::size_t{data[0]} << 8 | data[1]) * 4;
        std::string out;
        if (grid::FastLzDecompress(bytes.data() + 2 * (size >= 2), size - 2 * (size >= 2), asked, out)) {
            Check(out.size() == asked);
        } else {
            Check(out.empty());
        }
    }

    {
        // The encoder's file reads back to the same payload; a long input from repeats of the bytes, so
        // that level 2 and far matches are met too.
        std::string long_input;
        while (!bytes.empty() && long_input.size() < 70000 && size > 64) {
            long_input += bytes;
        }
        for (const std::string* input : {&bytes, static_cast<const std::string*>(&long_input)}) {
            std::string file;
            std::string back;
            Check(grid::EncodeCompressedFile(*input, file));
            Check(grid::DecodeCompressedFile(file, back, "round trip") && back == *input);
        }
    }

    std::string payload;
    if (grid::DecodeCompressedFile(bytes, payload, "fuzz")) {
        // The header's sizes are checked against the file: the payload is never larger than the block
        // bound of the stored bytes.
        Check(payload.size() <= size * 256);
    } else {
        Check(payload.empty());
    }

    grid::WorldChunkImage image(16, 16, &Factory());
    if (!grid::ReadChunkImage(bytes, image, "fuzz")) {
        Check(image.mCells.GetWidth() == 16 && image.mCells.GetHeight() == 16);
        Check(image.mMaterialNames.size() == 1 && image.mColors.empty() && image.mExtra.empty());
        return 0;
    }
    // Every element read took at least one byte of the payload.
    Check(static_cast<uint64_t>(image.mCells.GetSize()) <= payload.size());
    Check(image.mMaterialNames.size() + image.mColors.size() + image.mExtra.size() <= payload.size());
    Check(image.mMaterialIds.size() == image.mMaterialNames.size());

    // A payload read whole reads whole again, to the same cells.
    network_utils::CSerialLoader loader(payload);
    grid::WorldChunkImage again(16, 16, &Factory());
    again.BitSerialize(&loader);
    Check(!loader.HasFailed() && again.mCells.GetSize() == image.mCells.GetSize());
    for (int i = 0; i < image.mCells.GetSize(); ++i) {
        Check(again.mCells.GetData()[i] == image.mCells.GetData()[i]);
    }
    return 0;
}

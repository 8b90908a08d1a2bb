#pragma once
// Records of the world files and their binary forms: a rigid body made of cells as stored with a saved
// world chunk, a grid of bytes, and a pixel scene's colour-to-material map.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <map>
#include <vector>

namespace network_utils {
class ISerializer;
}

namespace grid {

struct ChunkBodyRecord
{
    int32_t material = 0; // runtime material id in memory; file-local palette index inside the file
    float x = 0.0f;       // world position of the body origin, in cells
    float y = 0.0f;
    float angle = 0.0f; // radians
    bool is_static = false;
    kuvo::CArray2D<uint32_t> image; // colour of the body's cell at each position, 0 where there is none
};

// Material, x, y, angle, static, image width, image height, then every pixel row by row. A loaded
// image size that is negative or larger than the rest of the stream fails the stream before any
// allocation.
void SerializeChunkBody(network_utils::ISerializer* stream, ChunkBodyRecord& record);
// Count, then each record; a count the rest of the stream cannot hold fails the stream.
void SerializeChunkBodyList(network_utils::ISerializer* stream, std::vector<ChunkBodyRecord>& list);

// Width, height (ints), then every byte row by row. A loaded size the rest of the stream cannot hold
// fails the stream before the grid is sized.
void SerializeByteGrid(network_utils::ISerializer* stream, kuvo::CArray2D<uint8_t>& grid);

// The entry count, then (colour, material) pairs in ascending colour order. Loading replaces the map;
// a colour listed twice keeps its later material; a count the rest cannot hold fails the stream.
void SerializeColorMaterialMap(network_utils::ISerializer* stream, std::map<uint32_t, int32_t>& map);

// Fails a loading stream (with the loader's logged message) unless the rest holds count x bytes_each.
bool StreamCanHold(network_utils::ISerializer* stream, int64_t count, uint32_t bytes_each);
// An image's width and height; on load, a size the rest of the stream cannot hold at bytes_each per
// pixel fails the stream before the image is sized. False when the stream has failed. Defined for
// uint8_t and uint32_t pixels.
template <typename T>
bool SerializeImageSize(network_utils::ISerializer* stream, kuvo::CArray2D<T>& image, uint32_t bytes_each);

} // namespace grid

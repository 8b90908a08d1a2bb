#pragma once
// Image files: pictures decoded from files of the virtual file system (PNG and the other formats of the
// image codec) and pixel arrays encoded as PNG. The graphics device's ImageLoad and ImageSave build on
// these; none of them makes an OpenGL call, so loading jobs may use them.

#include "utils/safearray/array2d.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest picture the game decodes, in pixels (width times height): 8192 x 8192, 256 MB of decoded
// 32-bit pixels. A larger file is refused from its header, before its pixels are decoded, so that one
// small file cannot make the game take gigabytes. Set by the tunable of the same name; a value of 0 or
// below stands for the compiled-in one.
extern int IMAGE_MAX_PIXELS;

namespace zoru {

class FileSystem;

// The compiled-in IMAGE_MAX_PIXELS.
constexpr int kDefaultImageMaxPixels = 8192 * 8192;

// Whether the encoded picture (any format of the image codec) is one to decode, read from its header:
// false when the header is none the codec knows, names no pixels (0 wide or high) or more than
// IMAGE_MAX_PIXELS, when a PNG's chunk runs past the file's end (the codec would take the memory it
// names), or when the buffer is beyond what the codec reads (2 GB). All but the first are logged with
// the file name; an unknown header is left to the caller's own failure report.
bool IsImageWithinSizeCap(const void* bytes, std::size_t length, const std::string& filename);
// The size of the encoded picture, read from its header without decoding its pixels; false (logged) as
// IsImageWithinSizeCap.
bool ReadImageSize(const void* bytes, std::size_t length, const std::string& filename, int* out_width,
                   int* out_height);
// Decodes a picture held in memory, checked by IsImageWithinSizeCap first and refused (logged) when the
// pixels decode to another size than the header named. Pixels as DecodeImageFile gives them.
std::uint8_t* DecodeImageBytes(const void* bytes, std::size_t length, const std::string& filename,
                               int* out_width, int* out_height, int* out_channels_in_file,
                               int requested_channels);

// The file system images are read from and written to: the platform's, else the process's spare one.
FileSystem* GetImageFileSystem();

// Decodes a picture: rows from the top, `requested_channels` (1 to 4) or the file's own count (0) per pixel.
// The buffer comes from the C heap and belongs to the caller (std::free); null when the file cannot be read
// or decoded. out_channels_in_file may be null.
std::uint8_t* DecodeImageFile(FileSystem& files, const std::string& filename, int* out_width, int* out_height,
                              int* out_channels_in_file, int requested_channels);
// Decodes a picture for a texture: 1 channel (grey) stays 1, every other file gives 4 (r, g, b, a; grey with
// alpha and RGB files are expanded). out_channels receives 1 or 4. Null as DecodeImageFile.
std::uint8_t* DecodeTextureImageFile(FileSystem& files, const std::string& filename, int* out_width,
                                     int* out_height, int* out_channels);

// A PNG of the pixels (channels per pixel, stride bytes per row, first row at the top); empty on failure.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* pixels,
                                    int stride);

// Loads a picture into `image` as 32-bit cells: alpha << 24 | red << 16 | green << 8 | blue with alpha,
// red << 16 | green << 8 | blue without. A failure is logged and leaves the image as it was.
bool LoadImage(const std::string& filename, kuvo::CArray2D<std::uint32_t>& image, bool with_alpha);
// Writes cells of LoadImage's layout as a PNG, so that a loaded picture saves back as it was: four
// channels with alpha, or three (opaque) without, as the cells were loaded. False when it was not written.
bool SaveImage(const std::string& filename, const kuvo::CArray2D<std::uint32_t>& image,
               bool with_alpha = true);

} // namespace zoru

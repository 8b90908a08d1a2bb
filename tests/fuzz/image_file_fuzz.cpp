// libFuzzer target for picture files as the game reads them: any bytes are served as a file through the
// file system and decoded by the readers of the platform (the size check from the header, then the
// codec) and of the image cache. Besides the sanitizers' checks, a picture that decodes is within the
// pixel cap, which is set low here so that a header naming a huge picture is refused, never allocated,
// and has the size its header gives when read alone or ahead of the image cache.
// Built and run by scripts/fuzz-images.sh; the normal build replays its corpus.

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/image_cache.h"
#include "zoru/image_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// 256 x 256: room for every seed, far below what would exhaust the fuzzer's memory limit.
constexpr int kFuzzPixelCap = 256 * 256;

std::filesystem::path& FuzzRoot()
{
    static std::filesystem::path root;
    return root;
}

void RemoveFuzzRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(FuzzRoot(), ignored);
}

void Check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzRoot() = std::filesystem::temp_directory_path() / ("image_file_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FuzzRoot() / "data");
    std::atexit(RemoveFuzzRoot);
    std::filesystem::current_path(FuzzRoot());
    zoru::FileSystem::CaptureWorkingDirectory();
    Logger::SetFileName("/dev/null");
    IMAGE_MAX_PIXELS = kFuzzPixelCap;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh name per input: the image cache keeps what it read under the name.
    static int input_number = 0;
    const std::string name = "data/input_" + std::to_string(input_number++) + ".png";
    std::ofstream(FuzzRoot() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    int width = 0;
    int height = 0;
    int channels = 0;
    std::uint8_t* pixels =
        zoru::DecodeImageFile(*zoru::GetFileSystemSingleton(), name, &width, &height, &channels, 4);
    if (pixels) {
        Check(width > 0 && height > 0 && static_cast<int64_t>(width) * height <= kFuzzPixelCap);
        std::free(pixels);
        int header_width = 0;
        int header_height = 0;
        Check(zoru::ReadImageSize(data, size, name, &header_width, &header_height));
        Check(header_width == width && header_height == height);
    }
    // The size read ahead of the cache, which owners with smaller caps trust, is the one it decodes to.
    int ahead_width = 0;
    int ahead_height = 0;
    const bool ahead = ReadImageCachedSize(name, &ahead_width, &ahead_height);
    const std::shared_ptr<const CachedImage> cached = LoadImageCached(name);
    Check(static_cast<int64_t>(cached->GetWidth()) * cached->GetHeight() <= kFuzzPixelCap);
    if (cached->GetWidth() > 0) {
        Check(ahead && ahead_width == cached->GetWidth() && ahead_height == cached->GetHeight());
    }
    std::filesystem::remove(FuzzRoot() / name);
    return 0;
}

// libFuzzer target for ragdoll files as a death reads them: a list of part images and the images it
// names. The input's first two bytes set the caps on the parts, on their pixels together (none when
// bits 3 to 6 of the second are 0) and on the joints of a pair, and the facing; up to the next 0 byte comes
// the list, in which each "$" stands for this input's own folder; the rest is the part pictures, each behind
// a two-byte length, served as $0.png, $1.png and so on. Besides the sanitizers' checks, the description
// keeps within its caps and every joint lies on a pixel of both its parts. Built and run by
// scripts/fuzz-ragdoll.sh; the normal build replays its corpus.

#include "component_updators/physics/ragdoll_files.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// 64 x 64: room for every seed, and small enough that sixteen parts compared pairwise stay quick.
constexpr int kRagdollFuzzPixelCap = 64 * 64;

std::filesystem::path& RagdollFuzzRoot()
{
    static std::filesystem::path root;
    return root;
}

void RemoveRagdollFuzzRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(RagdollFuzzRoot(), ignored);
}

void Check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(RagdollFuzzRoot() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The pictures behind the list, each behind its length (low byte first), cut short at the input's end.
void WriteParts(const std::string& folder, const std::string& bytes, size_t at)
{
    for (int index = 0; at + 2 <= bytes.size(); ++index) {
        const size_t length = static_cast<unsigned char>(bytes[at]) |
                              (static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
        at += 2;
        WriteFile(folder + std::to_string(index) + ".png", bytes.substr(at, length));
        at += std::min(length, bytes.size() - at);
    }
}

std::string ExpandFolder(const std::string& list, const std::string& folder)
{
    std::string out;
    for (const char c : list) {
        out += c == '$' ? folder : std::string(1, c);
    }
    return out;
}

void CheckDescription(const RagdollData& data, size_t max_parts, size_t max_joints, int64_t max_pixels)
{
    Check(data.parts.size() <= max_parts);
    int64_t pixels = 0;
    for (const RagdollPart& part : data.parts) {
        pixels += static_cast<int64_t>(part.image->GetWidth()) * part.image->GetHeight();
    }
    Check(pixels <= max_pixels);
    std::map<std::pair<int32_t, int32_t>, size_t> per_pair;
    for (const RagdollJointPoint& joint : data.joints) {
        Check(joint.part_a >= 0 && joint.part_a < joint.part_b &&
              static_cast<size_t>(joint.part_b) < data.parts.size());
        Check(++per_pair[{joint.part_a, joint.part_b}] <= max_joints);
        for (const int32_t index : {joint.part_a, joint.part_b}) {
            const RagdollImage& image = *data.parts[static_cast<size_t>(index)].image;
            Check(joint.x >= 0 && joint.y >= 0 && joint.x < image.GetWidth() && joint.y < image.GetHeight());
            Check(image.GetData()[joint.x + joint.y * image.GetWidth()] != 0);
        }
    }
    for (const RagdollPart& part : data.parts) {
        Check(part.mask.GetWidth() == part.image->GetWidth() &&
              part.mask.GetHeight() == part.image->GetHeight());
        Check(part.max_x < part.image->GetWidth() && part.max_y < part.image->GetHeight());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RagdollFuzzRoot() =
        std::filesystem::temp_directory_path() / ("ragdoll_file_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(RagdollFuzzRoot());
    std::atexit(RemoveRagdollFuzzRoot);
    std::filesystem::current_path(RagdollFuzzRoot());
    zoru::FileSystem::CaptureWorkingDirectory();
    // The game reads part images through the platform's file system, as here.
    zoru::SetPlatformFileSystem(zoru::GetFileSystemSingleton());
    Logger::SetFileName("/dev/null");
    IMAGE_MAX_PIXELS = kRagdollFuzzPixelCap;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A fresh folder per input: the image cache keeps what it read under the name.
    static int input_number = 0;
    const std::string folder = "data/in" + std::to_string(input_number++) + "/";
    std::filesystem::create_directories(RagdollFuzzRoot() / folder);
    PhysicsContext& context = GetPhysicsContext();
    context.ragdoll_max_parts = static_cast<unsigned char>(bytes[0]) % 20;
    context.ragdoll_max_joints_per_pair = static_cast<unsigned char>(bytes[1]) % 8;
    const int pixel_steps = (static_cast<unsigned char>(bytes[1]) >> 3) & 0xF;
    context.ragdoll_max_pixels = pixel_steps == 0 ? 16 * kRagdollFuzzPixelCap : pixel_steps * 64;
    const float facing = (static_cast<unsigned char>(bytes[1]) & 0x80) ? -1.0f : 1.0f;
    const size_t end = std::min(bytes.find('\0', 2), bytes.size());
    WriteFile(folder + "filenames.txt", ExpandFolder(bytes.substr(2, end - 2), folder));
    WriteParts(folder, bytes, std::min(end + 1, bytes.size()));

    const std::unique_ptr<RagdollData> description = LoadRagdollData(folder + "filenames.txt", facing);
    CheckDescription(*description, static_cast<size_t>(std::max(1, context.ragdoll_max_parts)),
                     static_cast<size_t>(context.ragdoll_max_joints_per_pair), context.ragdoll_max_pixels);
    std::error_code ignored;
    std::filesystem::remove_all(RagdollFuzzRoot() / folder, ignored);
    return 0;
}

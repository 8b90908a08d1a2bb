// libFuzzer target for the check of entity documents from outside (a dead player's bones item, a
// developer's prepared player) before they load. The input's first three bytes set the caps on the
// depth, the elements and the bytes of a document; the rest is the document. Besides the sanitizers'
// checks: a document taken stays where it was, within every cap, its root an entity; a refused one is
// moved aside whole as "<name>.damaged". Built and run by scripts/fuzz-whole-entity.sh; the normal build
// replays its corpus.

#include "gameplay_utils/entity_files/whole_entity_files.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"
#include "zoru/fileio/file_system.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr char kWholeEntityFuzzName[] = "item.xml";
constexpr char kWholeEntityFuzzAside[] = "item.xml.damaged";

std::filesystem::path& WholeEntityFuzzRoot()
{
    static std::filesystem::path root;
    return root;
}

void RemoveWholeEntityFuzzRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(WholeEntityFuzzRoot(), ignored);
}

void Check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

std::string ReadBack(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The document read again and measured apart from the check: within the caps, its root an entity.
bool IsWithinCaps()
{
    kuvo::CXmlParser parser;
    parser.Parse(kWholeEntityFuzzName);
    bool within = parser.root && parser.error_count == 0 && parser.root->GetName() == "Entity";
    std::vector<std::pair<const kuvo::CXmlNode*, int>> open;
    if (within) {
        open.emplace_back(parser.root, 1);
    }
    int64_t elements = 0;
    while (within && !open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        within = depth <= ENTITY_FILE_DEPTH_MAX && ++elements <= ENTITY_FILE_ELEMENTS_MAX;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            open.emplace_back(node->GetChild(i), depth + 1);
        }
    }
    kuvo::CXmlNode::FreeNode(parser.root);
    return within;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WholeEntityFuzzRoot() =
        std::filesystem::temp_directory_path() / ("whole_entity_file_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(WholeEntityFuzzRoot());
    std::atexit(RemoveWholeEntityFuzzRoot);
    std::filesystem::current_path(WholeEntityFuzzRoot());
    zoru::FileSystem::CaptureWorkingDirectory();
    // The game reads and moves these documents through the platform's file system, as here.
    zoru::SetPlatformFileSystem(zoru::GetFileSystemSingleton());
    Logger::SetFileName("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) {
        return 0;
    }
    ENTITY_FILE_DEPTH_MAX = 1 + data[0] % 40;
    ENTITY_FILE_ELEMENTS_MAX = 1 + data[1] * 4;
    ENTITY_FILE_BYTES_MAX = 64 + data[2] * 16;
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
    std::error_code ignored;
    std::filesystem::remove(kWholeEntityFuzzAside, ignored);
    std::ofstream(kWholeEntityFuzzName, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    if (IsWholeEntityFileElseSetAside(kWholeEntityFuzzName, "The bones file")) {
        Check(text.size() <= static_cast<size_t>(ENTITY_FILE_BYTES_MAX));
        Check(ReadBack(kWholeEntityFuzzName) == text);
        Check(IsWithinCaps());
    } else {
        Check(!std::filesystem::exists(kWholeEntityFuzzName));
        Check(ReadBack(kWholeEntityFuzzAside) == text);
    }
    std::filesystem::remove(kWholeEntityFuzzName, ignored);
    return 0;
}

// libFuzzer entry for entity files: any bytes are read as an entity file by the template reader, with
// its components, nested entities and bases. A few files lie beside it for bases to name: a chain, a
// file that bases itself, and the input itself (written before each read), so loops and deep nesting
// are reached. Built and run by scripts/fuzz-entity.sh; the normal build replays the corpus.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "component_framework/entityserializer/entity_template.h"
#include "reflection/xml_archive.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_parser.h"
#include "zoru/fileio/file_system.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#define FUZZ_SHAPE_COMPONENT_MEMBERS(X)                                                                      \
    X(float, speed, 1.5f, kuvo::meta::Range(0.0f, 10.0f), "")                                                \
    X(int, count, 3, kuvo::meta::Plain(), "")                                                                \
    X(bool, active, true, kuvo::meta::Plain(), "")                                                           \
    X(std::string, label, "shape", kuvo::meta::Plain(), "")                                                  \
    X(int, mScratch, 7, kuvo::meta::NoSerialize(), "")

class FuzzShapeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(FuzzShapeComponent, FUZZ_SHAPE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(FuzzShapeComponent);

#define FUZZ_TAG_COMPONENT_MEMBERS(X) X(int, value, 0, kuvo::meta::Plain(), "")

class FuzzTagComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(FuzzTagComponent, FUZZ_TAG_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(FuzzTagComponent);

namespace {

const char* const kInputName = "data/fuzz/input.xml";

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("entity_file_fuzz_" + std::to_string(::getpid()));
    FuzzRoot() = root;
    std::filesystem::create_directories(root);
    std::atexit(RemoveFuzzRoot);
    std::filesystem::current_path(root);
    zoru::FileSystem::CaptureWorkingDirectory();
    Logger::SetFileName("/dev/null");
    WriteFile(root / "data/fuzz/a.xml",
              "<Entity name=\"a\"><FuzzTagComponent value=\"1\"/><Base file=\"data/fuzz/b.xml\"/></Entity>");
    WriteFile(root / "data/fuzz/b.xml",
              "<Entity name=\"b\" tags=\"x,y\"><FuzzShapeComponent speed=\"2\"/></Entity>");
    WriteFile(root / "data/fuzz/self.xml", "<Entity><Base file=\"data/fuzz/self.xml\"/></Entity>");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Bases may name the input itself; the reader then reads this same text again from the file.
    WriteFile(std::filesystem::current_path() / kInputName, text);
    kuvo::CXmlParser parser;
    parser.ParseText(text, kInputName);
    if (parser.root != nullptr) {
        EntityTemplate loaded(kInputName);
        kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
        loaded.XmlSerialize(&archive);
    }
    kuvo::CXmlNode::FreeNode(parser.root);
    return 0;
}

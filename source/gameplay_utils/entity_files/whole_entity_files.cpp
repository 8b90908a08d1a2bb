/*
 * Decides whether an entity document may be used and moves a refused one aside. The checks run
 * from cheap to costly: byte size, then a full parse, then a walk over the parsed tree. The
 * outcome travels as a string, where empty means accepted and any other text is the reason that
 * ends up in the log.
 */
#include "gameplay_utils/entity_files/whole_entity_files.h"

#include "utils/logger/logger.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"
#include "zoru/fileio/damaged_file.h"
#include "zoru/fileio/file_system.h"

#include <cstdint>
#include <utility>
#include <vector>

int ENTITY_FILE_BYTES_MAX = 1024 * 1024;
int ENTITY_FILE_DEPTH_MAX = 32;
int ENTITY_FILE_ELEMENTS_MAX = 4096;

namespace {

// "<verb> <value> <unit>, more than <cap> (<name>)"
std::string OverCap(const char* verb, int64_t value, const char* unit, int cap, const char* name)
{
    return std::string(verb) + " " + std::to_string(value) + " " + unit + ", more than " +
           std::to_string(cap) + " (" + name + ")";
}

// Counted with a list of the elements still to visit, so that no depth can exhaust the stack; stops
// at the first cap passed.
std::string TreeOverCap(const kuvo::CXmlNode* root)
{
    // The root counts as depth 1. With a cap of 32, an element at depth 33 gives "nests 33
    // elements deep, more than 32 (ENTITY_FILE_DEPTH_MAX)".
    std::vector<std::pair<const kuvo::CXmlNode*, int>> open = {{root, 1}};
    int64_t elements = 0;
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        if (depth > ENTITY_FILE_DEPTH_MAX) {
            return OverCap("nests", depth, "elements deep", ENTITY_FILE_DEPTH_MAX, "ENTITY_FILE_DEPTH_MAX");
        }
        // Exactly 4096 elements pass; the 4097th stops the walk, hence "at least" in the message,
        // as the rest stay uncounted.
        if (++elements > ENTITY_FILE_ELEMENTS_MAX) {
            return OverCap("holds at least", elements, "elements", ENTITY_FILE_ELEMENTS_MAX,
                           "ENTITY_FILE_ELEMENTS_MAX");
        }
        for (int i = 0; i < node->GetChildCount(); ++i) {
            open.emplace_back(node->GetChild(i), depth + 1);
        }
    }
    return std::string();
}

} // namespace

std::string EntityFileRefusal(const std::string& path)
{
    // Without a platform file system the size check is skipped, and the parse and tree caps alone
    // decide.
    if (zoru::FileSystem* files = zoru::GetPlatformFileSystem()) {
        const int64_t bytes = files->Read(path).GetSize();
        if (bytes > ENTITY_FILE_BYTES_MAX) {
            return OverCap("is", bytes, "bytes", ENTITY_FILE_BYTES_MAX, "ENTITY_FILE_BYTES_MAX");
        }
    }
    kuvo::CXmlParser parser;
    parser.Parse(path.c_str());
    // The root is tested first, so GetName is never called on a null root.
    const bool whole = parser.root && parser.error_count == 0 && parser.root->GetName() == "Entity";
    std::string refusal = whole ? TreeOverCap(parser.root) : std::string(kEntityFileNotWhole);
    // The tree is freed only after the walk; the refusal is a string of its own and outlives it.
    kuvo::CXmlNode::FreeNode(parser.root);
    return refusal;
}

bool IsWholeEntityFileElseSetAside(const std::string& path, const std::string& what)
{
    const std::string refusal = EntityFileRefusal(path);
    if (refusal.empty()) {
        return true;
    }
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    // Stays empty when there is no file system or the move gave no name; the log then says the
    // file could not be moved.
    const std::string aside = files ? zoru::MoveDamagedFileAside(*files, path) : std::string();
    logger_error << "Error! " << what << " " << path << " " << refusal << ": "
                 << (aside.empty() ? std::string("it could not be moved aside") : "moved aside as " + aside)
                 << "; the game goes on without it\n";
    return false;
}

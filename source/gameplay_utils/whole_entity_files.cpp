/*
 * Parses the document once just to judge it, frees the tree, and moves a failing file away with
 * one log line.
 */
#include "gameplay_utils/whole_entity_files.h"

#include "utils/logger/logger.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"
#include "zoru/fileio/damaged_file.h"
#include "zoru/fileio/file_system.h"

bool IsWholeEntityFileElseSetAside(const std::string& path, const std::string& what)
{
    kuvo::CXmlParser parser;
    parser.Parse(path.c_str());
    // Decided before the tree is freed; a parser error fails the file even when a root came back.
    const bool whole = parser.root && parser.error_count == 0 && parser.root->GetName() == "Entity";
    kuvo::CXmlNode::FreeNode(parser.root);
    if (whole) {
        return true;
    }
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    // Empty when the move failed or there is no file system.
    const std::string aside = files ? zoru::MoveDamagedFileAside(*files, path) : std::string();
    logger_error << "Error! " << what << " " << path << " does not read whole: "
                 << (aside.empty() ? std::string("it could not be moved aside") : "moved aside as " + aside)
                 << "; the game goes on without it\n";
    return false;
}

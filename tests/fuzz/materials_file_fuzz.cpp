// libFuzzer entry for the materials document (data/materials.xml, which mods replace): the bytes are
// parsed as the document's text and read into a fresh registry. Every named material must be found by
// its name, and every reaction must name materials of the table (or none). Built and run by
// scripts/fuzz-materials.sh, not by the normal build; `make test` replays its corpus.

#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cell_reaction.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool IsMaterialOrNone(const CellFactory& factory, int32_t id)
{
    return id >= -1 && id < factory.GetTypeCount();
}

void CheckReactions(const CellFactory& factory, const std::vector<std::vector<CellReaction*>>& lists)
{
    for (const std::vector<CellReaction*>& list : lists) {
        for (const CellReaction* reaction : list) {
            Check(reaction != nullptr);
            for (int32_t id : {reaction->input1, reaction->input2, reaction->output1, reaction->output2,
                               reaction->input3, reaction->output3}) {
                Check(IsMaterialOrNone(factory, id));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    kuvo::CXmlParser parser;
    parser.ParseText(text, "materials.xml");
    if (parser.root == nullptr) {
        return 0;
    }
    CellFactory factory;
    kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
    archive.SetFileName("materials.xml");
    factory.XmlSerialize(&archive);
    kuvo::CXmlNode::FreeNode(parser.root);

    Check(factory.GetCellDataCount() <= factory.GetTypeCount());
    for (int32_t id = 0; id < factory.GetCellDataCount(); ++id) {
        const grid::CellData* material = factory.GetCellDataTable()[id];
        // A record without a name still takes an id; it is only out of reach by name.
        if (material != nullptr && !material->name.empty()) {
            Check(factory.FindCellData(material->name) == material);
        }
    }
    CheckReactions(factory, factory.GetSlowReactions().cells);
    CheckReactions(factory, factory.GetFastReactions().cells);
    CheckReactions(factory, factory.GetRequiredReactions());
    return 0;
}

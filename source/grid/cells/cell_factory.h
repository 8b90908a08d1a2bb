#pragma once
// CellFactory: the registry of materials. A material's type id is its position in the name list;
// id 0 is "air" (no record), -1 means none or unknown. The factory holds the records, the tag lists
// (every material but air is in "[*]"), the reaction tables, the required reactions and the edge
// graphics, and converts between names and ids for the whole program.
//
//     CellFactory factory;
//     factory.LoadMaterials("data/materials.xml");
//     int32_t water = factory.GetType("water");
//     grid::CellData* data = factory.GetCellData(water);
//
// The records the factory reads come from a pool that never frees one, so a pointer to a record stays
// readable for the life of the program; the factory gives them back to the pool when it goes, and the
// next factory reuses them. A material registered again under its name is copied over the first record.

#include "grid/cells/cell_data.h"
#include "grid/cells/cell_reaction.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kuvo {
class CXmlArchive;
class CXmlNode;
} // namespace kuvo
namespace grid {
class ICell;
class IGridWorld;
} // namespace grid

// Lists of reactions per ordered pair of input materials (column input 1, row input 2).
struct ReactionTable
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::vector<CellReaction*>> cells;

    std::vector<CellReaction*>* At(int32_t input1, int32_t input2);
};

// A material that inherits from another ("CellDataChild" element).
struct CellDataChild
{
    std::string parent;
    bool inherit_reactions = false;
    std::string name;
    kuvo::CXmlNode* element = nullptr; // read again as a CellData
};

class CellFactory
{
public:
    CellFactory();
    ~CellFactory();

    CellFactory(const CellFactory&) = delete;
    CellFactory& operator=(const CellFactory&) = delete;

    // [SECTION] Names and ids
    // The id of a name, appending an unknown one.
    int32_t AddType(const std::string& name);
    // -1 for "" (silent) and for an unknown name (logged).
    int32_t GetType(const std::string& name) const;
    // "unknown" outside 0..count-1.
    std::string GetName(int32_t type) const;
    int32_t GetTypeCount() const { return static_cast<int32_t>(mNames.size()); }
    grid::CellData* GetCellData(const std::string& name) const;
    grid::CellData* GetCellData(int32_t type) const;
    // Every material by index (null where none is registered), GetCellDataCount of them; valid until
    // the next material is added.
    grid::CellData* const* GetCellDataTable() const { return mCellData.data(); }
    int32_t GetCellDataCount() const { return static_cast<int32_t>(mCellData.size()); }
    // A new cell of the material at a position, not in the grid; null (logged) for an id outside the
    // table.
    grid::ICell* NewCellOfType(grid::IGridWorld* world, int32_t x, int32_t y, int32_t type) const;
    // The record of a name without a message; null when unknown.
    grid::CellData* FindCellData(const std::string& name) const;
    // Id 0 for the air colour, else the first material (by id) with the colour's low 24 bits; -1.
    int32_t GetTypeByWangColor(uint32_t color) const;
    // The material of an image colour (its wang_color), top 8 bits ignored: 0 for the air colour, -1 for
    // none.
    int32_t GetTypeByColor(uint32_t color) const;
    // One entry per material id (0 for empty slots) plus two zeros.
    std::vector<uint32_t> GetWangColors() const;
    // The ids of the materials that carry the tag, brackets included ("[tag]"), as a copy; empty for a
    // tag no material carries.
    std::vector<int32_t> GetMaterialsWithTag(const std::string& tag) const;
    // Appends, in id order from 1, the materials of the cell type; liquids (type 1) only those whose
    // liquid_sand equals `sand`. Without `include_statics` static ones are left out: solids with a
    // solid_static_type, other types with liquid_static.
    void CollectMaterialsOfType(int32_t cell_type, bool sand, bool include_statics,
                                std::vector<grid::CellData*>& out) const;
    const std::map<std::string, std::vector<grid::CellData*>>& GetTagMap() const { return mTagMap; }
    // A material's edge decoration rules by id, or of the record's id; null for none, an id outside the
    // list, or no record.
    const std::vector<grid::EdgeGraphics>* GetEdgeGraphicsByIndex(int32_t type) const;
    const std::vector<grid::EdgeGraphics>* GetEdgeGraphics(const grid::CellData* data) const;
    uint32_t GetAirColor() const { return mAirColor; }
    int32_t GetFireTypeId() const { return mFireTypeId; }
    grid::CellData* GetFireCellData() const { return mFireCellData; }

    // [SECTION] Registration
    // Registers one record and returns the one registered. "air" only sets the air colour and returns
    // null. A known name reloads: the existing record takes the new values (its old owned settings are
    // freed), so pointers to it stay valid. A wang colour equal to another material's is logged as an
    // error and the record still registers. Every record joins its tags and "[*]".
    grid::CellData* AddCellData(grid::CellData* data);
    // A new record with the defaults; records live until the program ends.
    grid::CellData* NewCellData();
    void AddToTag(const std::string& tag, grid::CellData* data);
    // Turns the material-name members into ids and reports a grey wang colour.
    void ResolveMaterialReferences(grid::CellData* data);
    // Prepares the record's edge decoration rules.
    void EdgeGraphics(grid::CellData* data);

    // [SECTION] Reactions
    void ExpandReaction(const CellReactionDef& reaction, bool required, const std::string& from,
                        const std::string& to);
    void AddReaction(CellReaction* reaction);
    void AddReqReaction(CellReaction* reaction);
    const ReactionTable& GetSlowReactions() const { return mSlowReactions; }
    const ReactionTable& GetFastReactions() const { return mFastReactions; }
    const std::vector<std::vector<CellReaction*>>& GetRequiredReactions() const { return mRequiredReactions; }

    // [SECTION] Loading
    // Reads the materials document; a file that does not parse reads nothing.
    void LoadMaterials(const std::string& file_name);
    // Reads or writes the whole document on the archive's element.
    void XmlSerialize(kuvo::CXmlArchive* archive);
    // Copies gold (or gold_static for static materials) over every material, keeping names and wang
    // colours; once on, stays on.
    void SetAllMaterialsToGold(bool on);
    bool IsGoldMode() const { return mGoldMode; }

private:
    // Deeper than any document needs: a reaction holds seven names, each tag expands once.
    static constexpr int32_t kMaxTagExpansionDepth = 16;

    void ExpandReactionAt(const CellReactionDef& reaction, bool required, const std::string& from,
                          const std::string& to, int32_t depth);
    bool NameHoldsATag(const std::string& name) const;
    void ReadDocument(kuvo::CXmlArchive* archive);
    void WriteDocument(kuvo::CXmlArchive* archive);
    void ResolveChildren(std::vector<CellDataChild>& pending, std::vector<CellReactionDef>& reactions,
                         std::vector<CellReactionDef>& required);
    void MakeChild(const CellDataChild& child, grid::CellData* parent,
                   std::vector<CellReactionDef>& reactions, std::vector<CellReactionDef>& required,
                   const std::string& file_name);

    int32_t* mFireTypeIdRef = &mFireTypeId;
    std::vector<std::string> mNames;
    std::vector<grid::CellData*> mCellData;
    uint32_t mAirColor = 0xff123123u;
    ReactionTable mSlowReactions;
    ReactionTable mFastReactions;
    std::vector<std::vector<CellReaction*>> mRequiredReactions;
    std::map<std::string, std::vector<grid::CellData*>> mTagMap;
    std::vector<const std::vector<grid::EdgeGraphics>*> mEdgeGraphics;
    grid::CellData* mFireCellData = nullptr;
    bool mGoldMode = false;
    int32_t mFireTypeId = -1;
};

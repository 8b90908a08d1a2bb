/*
 * Turns the materials document into records indexed by id and into reactions indexed by the ids of
 * their inputs. mNames and mCellData share one index, where 0 is air, which has a name but no
 * record. Loading goes from LoadMaterials through XmlSerialize to ReadDocument, which registers
 * plain materials at once but holds back children and reactions. Children are made next, then
 * reactions are expanded, and names inside the records become ids last. That order matters,
 * because each step looks up names, tags or a type count that the earlier steps complete.
 */
#include "grid/cells/cell_factory.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data_pool.h"
#include "grid/cells/cosmetic_particle_config.h"
#include "grid/cells/material_graphics.h"
#include "grid/cells/material_xml.h"
#include "reflection/read_number_check.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_parser.h"
#include "zoru/fileio/image_cache.h"

#include <algorithm>

namespace {

// Bounds the passes over waiting children. In the worst document order one pass settles one level
// of a parent chain; in a good order a single pass can settle several.
constexpr int kMaxInheritancePasses = 50;

// Replaces every occurrence of from by to, left to right, going on after each inserted text.
bool ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    bool replaced = false;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not expanded again. from must not be empty, since an empty text is found at every
    // position; ExpandReactionAt checks this before calling.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        replaced = true;
    }
    return replaced;
}

template <typename F> void ForEachName(CellReactionDef& reaction, F&& action)
{
    for (std::string& name : reaction.inputs) {
        action(name);
    }
    for (std::string& name : reaction.outputs) {
        action(name);
    }
}

bool NamesContain(const CellReactionDef& reaction, const std::string& text)
{
    const auto has = [&](const std::string& name) { return name.find(text) != std::string::npos; };
    return std::any_of(reaction.inputs.begin(), reaction.inputs.end(), has) ||
           std::any_of(reaction.outputs.begin(), reaction.outputs.end(), has);
}

bool NamesAny(const CellReactionDef& reaction, const std::string& name)
{
    // Whole names are compared, and outputs do not count: a child inherits the reactions its
    // parent takes part in as one of these inputs, not those that merely produce the parent.
    return reaction.inputs[0] == name || reaction.inputs[1] == name || reaction.inputs[2] == name;
}

void InheritReactions(std::vector<CellReactionDef>& list, const std::string& parent, const std::string& child)
{
    // Only the reactions read so far: the copies pushed here must not be walked again.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!NamesAny(list[i], parent)) {
            continue;
        }
        // The copy is separate from the list, so the push below may reallocate without harm. With
        // parent "water" and child "brine", water + lava -> steam + lava also yields brine + lava
        // -> steam + lava. Names that merely contain the parent's name, and tags, stay as they
        // are.
        CellReactionDef copy = list[i];
        ForEachName(copy, [&](std::string& name) {
            if (name == parent) {
                name = child;
            }
        });
        list.push_back(copy);
    }
}

} // namespace

// [SECTION] Reaction tables

std::vector<CellReaction*>* ReactionTable::At(int32_t input1, int32_t input2)
{
    // Covers the -1 that GetType returns for an unknown name, as well as ids registered after the
    // table got its size. Callers must be ready for null.
    if (input1 < 0 || input2 < 0 || input1 >= width || input2 >= height) {
        return nullptr;
    }
    // Rows are input2 and columns input1. In a table 4 wide, inputs 1 and 2 lead to list 2 * 4 + 1
    // = 9, while inputs 2 and 1 lead to list 6, so the order of the inputs matters.
    return &cells[static_cast<std::size_t>(input2) * width + input1];
}

// [SECTION] Names and ids

CellFactory::CellFactory() : mNames{"air"} {}

// The records stay: cells and settings may still point at them (they live until the program ends).
CellFactory::~CellFactory()
{
    // Each stored reaction sits in exactly one list, because AddReaction and AddReqReaction either
    // store the pointer once or delete it. That makes one delete per entry correct.
    for (ReactionTable* table : {&mSlowReactions, &mFastReactions}) {
        for (auto& list : table->cells) {
            for (CellReaction* reaction : list) {
                delete reaction;
            }
        }
    }
    for (auto& list : mRequiredReactions) {
        for (CellReaction* reaction : list) {
            delete reaction;
        }
    }
}

grid::CellData* CellFactory::NewCellData()
{
    return grid::TakePooledCellData();
}


int32_t CellFactory::AddType(const std::string& name)
{
    // The position in mNames is the id. Names are only appended here, so ids already handed out
    // stay valid, and asking again for a known name gives its old id.
    const auto found = std::find(mNames.begin(), mNames.end(), name);
    if (found != mNames.end()) {
        return static_cast<int32_t>(found - mNames.begin());
    }
    mNames.push_back(name);
    return static_cast<int32_t>(mNames.size()) - 1;
}

int32_t CellFactory::GetType(const std::string& name) const
{
    // An empty name means that no material was given and passes without a message, while an
    // unknown name is logged. Both give -1, and "air" gives 0.
    if (name.empty()) {
        return -1;
    }
    const auto found = std::find(mNames.begin(), mNames.end(), name);
    if (found == mNames.end()) {
        logger_error << "Error! CellFactory::GetType() couldn't find material: " << name << "\n";
        return -1;
    }
    return static_cast<int32_t>(found - mNames.begin());
}

std::string CellFactory::GetName(int32_t type) const
{
    if (type < 0 || type >= GetTypeCount()) {
        return "unknown";
    }
    return mNames[type];
}

grid::CellData* CellFactory::GetCellData(const std::string& name) const
{
    return GetCellData(GetType(name));
}

grid::CellData* CellFactory::GetCellData(int32_t type) const
{
    // Null is also a normal answer for a valid id: air has no record, and a name can be registered
    // without one.
    if (type < 0 || type >= static_cast<int32_t>(mCellData.size())) {
        return nullptr;
    }
    return mCellData[type];
}

grid::ICell* CellFactory::NewCellOfType(grid::IGridWorld* world, int32_t x, int32_t y, int32_t type) const
{
    // Type 0 passes this check, so for air NewCell is called with a null record.
    if (type < 0 || type >= GetTypeCount()) {
        logger_error << "Error trying to create type: " << type << "\n";
        return nullptr;
    }
    return grid::NewCell(world, x, y, GetCellData(type));
}

grid::CellData* CellFactory::FindCellData(const std::string& name) const
{
    // Unlike GetType, this logs nothing when the name is missing. ReadDocument relies on that,
    // since it asks for the same parent again on every pass until it appears.
    const auto found = std::find(mNames.begin(), mNames.end(), name);
    if (name.empty() || found == mNames.end()) {
        return nullptr;
    }
    return GetCellData(static_cast<int32_t>(found - mNames.begin()));
}

int32_t CellFactory::GetTypeByWangColor(uint32_t color) const
{
    return GetTypeByColor(color);
}

int32_t CellFactory::GetTypeByColor(uint32_t color) const
{
    // Alpha is ignored, so 0xFF102030 and 0x00102030 find the same material. Air is tested on its
    // own because it has no record to walk over, and among records that share a colour the lowest
    // id wins.
    const uint32_t rgb = color & 0x00FFFFFFu;
    if (rgb == (mAirColor & 0x00FFFFFFu)) {
        return 0;
    }
    for (std::size_t id = 0; id < mCellData.size(); ++id) {
        if (mCellData[id] && (mCellData[id]->wang_color & 0x00FFFFFFu) == rgb) {
            return static_cast<int32_t>(id);
        }
    }
    return -1;
}

std::vector<uint32_t> CellFactory::GetWangColors() const
{
    std::vector<uint32_t> colors;
    for (const grid::CellData* data : mCellData) {
        // Entries without a record still get a 0, which keeps the position equal to the id. The
        // two zeros added at the end make the result two longer than mCellData.
        colors.push_back(data ? data->wang_color : 0u);
    }
    colors.push_back(0);
    colors.push_back(0);
    return colors;
}

std::vector<int32_t> CellFactory::GetMaterialsWithTag(const std::string& tag) const
{
    std::vector<int32_t> ids;
    const auto found = mTagMap.find(tag);
    if (found == mTagMap.end()) {
        return ids;
    }
    // The ids come in the order in which materials joined the tag, not in rising order.
    for (const grid::CellData* material : found->second) {
        const auto at = std::find(mCellData.begin(), mCellData.end(), material);
        if (at != mCellData.end()) {
            ids.push_back(static_cast<int32_t>(at - mCellData.begin()));
        }
    }
    return ids;
}

void CellFactory::CollectMaterialsOfType(int32_t cell_type, bool sand, bool include_statics,
                                         std::vector<grid::CellData*>& out) const
{
    // Starts behind air. Matches are appended, so whatever out already holds stays in it.
    for (size_t id = 1; id < mCellData.size(); ++id) {
        grid::CellData* data = mCellData[id];
        if (!data || data->cell_type != cell_type) {
            continue;
        }
        // The sand argument matters only for liquids; for other cell types it is not looked at.
        if (cell_type == grid::kCellTypeLiquid && data->liquid_sand != sand) {
            continue;
        }
        // Which member marks a static material depends on its cell type: solids use
        // solid_static_type, the others liquid_static.
        const bool is_static =
            cell_type == grid::kCellTypeSolid ? data->solid_static_type != 0 : data->liquid_static;
        if (!include_statics && is_static) {
            continue;
        }
        out.push_back(data);
    }
}

const std::vector<grid::EdgeGraphics>* CellFactory::GetEdgeGraphicsByIndex(int32_t type) const
{
    if (type < 0 || type >= static_cast<int32_t>(mEdgeGraphics.size())) {
        return nullptr;
    }
    // Points at the edge list inside the material's own record, so changes to that list show
    // through. The entry is null for a material registered without edge rules.
    return mEdgeGraphics[type];
}

const std::vector<grid::EdgeGraphics>* CellFactory::GetEdgeGraphics(const grid::CellData* data) const
{
    return data ? GetEdgeGraphicsByIndex(data->type_id) : nullptr;
}

// [SECTION] Registration

grid::CellData* CellFactory::AddCellData(grid::CellData* data)
{
    // Air gives only its colour and gets no record, hence the null result. Callers must go on with
    // the returned pointer, which for a reloaded name is also not the one they passed in.
    if (data->name == "air") {
        mAirColor = data->wang_color;
        return nullptr;
    }
    const int32_t id = AddType(data->name);
    data->type_id = id;
    if (static_cast<int32_t>(mCellData.size()) <= id) {
        mCellData.resize(static_cast<std::size_t>(id) + 1, nullptr);
    }
    // A name seen before keeps its id and its record's address, because cells may point at that
    // record. The old settings must be deleted before the assignment overwrites the pointers to
    // them. Clearing the pointers in the new record afterwards leaves a single owner.
    if (grid::CellData* existing = mCellData[id]; existing && existing != data) {
        logger << "CellFactory - reloading: " << data->name << "\n";
        existing->DeleteOwnedSettings();
        *existing = *data;
        // The new record's settings now belong to the existing one.
        data->explosion = nullptr;
        data->particle_effect = nullptr;
        data = existing;
    }
    // A shared colour is only reported; both materials stay registered.
    for (std::size_t other = 0; other < mCellData.size(); ++other) {
        if (static_cast<int32_t>(other) != id && mCellData[other] &&
            mCellData[other]->wang_color == data->wang_color) {
            logger_error << "CellFactory - wang_color collision in " << mCellData[other]->name << " and "
                         << data->name << "\n";
        }
    }
    mCellData[id] = data;
    // Must follow the copy above, since a copied record starts without its texture.
    grid::ResolveMaterialTexture(data->graphics);
    for (const std::string& tag : data->tags) {
        AddToTag(tag, data);
    }
    // Every registered material joins this tag, so a reaction that names it is expanded over all
    // of them.
    AddToTag("[*]", data);
    if (!data->graphics.edges.empty()) {
        EdgeGraphics(data);
    }
    return data;
}

void CellFactory::AddToTag(const std::string& tag, grid::CellData* data)
{
    std::vector<grid::CellData*>& list = mTagMap[tag];
    // Reloading a material brings the same pointer here again. A second entry would make
    // ExpandReactionAt build the same reactions twice.
    if (std::find(list.begin(), list.end(), data) == list.end()) {
        list.push_back(data);
    }
}

void CellFactory::ResolveMaterialReferences(grid::CellData* data)
{
    // The fallback stands for an empty name only; a name that is given but unknown becomes -1 and
    // is logged by GetType. All materials have to be registered before this runs, as a record may
    // name one that comes later in the document.
    const auto id_or = [this](const std::string& name, int32_t fallback) {
        return name.empty() ? fallback : GetType(name);
    };
    data->solid_on_collision_material_id = id_or(data->solid_on_collision_material, 0);
    // With no name given, the id the record already has is kept.
    data->on_fire_convert_to_material_id =
        id_or(data->on_fire_convert_to_material, data->on_fire_convert_to_material_id);
    data->on_fire_flame_material_id =
        data->on_fire_flame_material.empty() ? GetType("fire") : GetType(data->on_fire_flame_material);
    data->on_fire_smoke_material_id =
        data->on_fire_smoke_material.empty() ? GetType("smoke") : GetType(data->on_fire_smoke_material);
    data->solid_break_to_type_id = id_or(data->solid_break_to_type, 0);
    data->convert_to_box2d_material_id = id_or(data->convert_to_box2d_material, 0);
    const uint32_t color = data->wang_color;
    // Reports colours whose three channels are equal, such as 0xFF808080. A wang_color left at its
    // default of 0 counts as well.
    if ((color & 0xFFu) == ((color >> 8) & 0xFFu) && (color & 0xFFu) == ((color >> 16) & 0xFFu)) {
        logger_error << "ERROR in materials.xml!!! wang_color for " << data->name << " is completely grey.\n";
    }
}

void CellFactory::EdgeGraphics(grid::CellData* data)
{
    std::vector<grid::EdgeGraphics>& edges = data->graphics.edges;
    if (edges.empty() || data->type_id < 1) {
        return;
    }
    if (static_cast<int32_t>(mEdgeGraphics.size()) <= data->type_id) {
        mEdgeGraphics.resize(static_cast<std::size_t>(data->type_id) + 1, nullptr);
    }
    // Sorts the record's own list, largest z first. The stable sort keeps document order among
    // equal z values.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const grid::EdgeGraphics& a, const grid::EdgeGraphics& b) { return a.z > b.z; });
    for (grid::EdgeGraphics& edge : edges) {
        // The rule is reported but stays in the list.
        if (edge.images.empty() && edge.type != 0) {
            logger_error << "EdgeGraphics - images empty - will not do anything\n";
        }
        for (grid::EdgeGraphicsImage& image : edge.images) {
            // A child that copied its parent's edge rules already shares the loaded pictures, so
            // only images without one are loaded.
            if (!image.picture) {
                image.picture = LoadImageCached(image.filename);
            }
        }
    }
    // Stores the address of the list, not a copy. It stays valid because records are neither moved
    // nor freed while the program runs.
    mEdgeGraphics[data->type_id] = &edges;
}

// [SECTION] Reactions

void CellFactory::ExpandReaction(const CellReactionDef& source, bool required, const std::string& from,
                                 const std::string& to)
{
    ExpandReactionAt(source, required, from, to, 0);
}

// Tags are searched for as text anywhere in the name, so a tag with something before or after it
// counts too.
bool CellFactory::NameHoldsATag(const std::string& name) const
{
    return std::any_of(mTagMap.begin(), mTagMap.end(),
                       [&](const auto& entry) { return name.find(entry.first) != std::string::npos; });
}

void CellFactory::ExpandReactionAt(const CellReactionDef& source, bool required, const std::string& from,
                                   const std::string& to, int32_t depth)
{
    CellReactionDef reaction = source;
    if (!from.empty() && !to.empty()) {
        // All names change together, so a tag used as both an input and an output becomes the same
        // material in both places. Text around the tag survives: "[metal]_molten" with "iron"
        // becomes "iron_molten".
        ForEachName(reaction, [&](std::string& name) { ReplaceAll(name, from, to); });
    }
    if (depth > kMaxTagExpansionDepth) {
        logger_error << "CellReaction - tags still in the names after " << kMaxTagExpansionDepth
                     << " expansions (" << reaction.inputs[0] << ", " << reaction.inputs[1]
                     << "): left out\n";
        return;
    }
    // Only the first tag found is replaced at this level; the recursive calls deal with the rest.
    // Two different tags with 2 and 3 materials therefore give 2 * 3 = 6 reactions.
    for (const auto& [tag, materials] : mTagMap) {
        if (!NamesContain(reaction, tag)) {
            continue;
        }
        for (grid::CellData* material : materials) {
            // Such a name would bring a tag back at every step, and the expansion would never end.
            if (NameHoldsATag(material->name)) {
                logger_error << "CellReaction - the material " << material->name
                             << " holds a tag's text in its name and does not stand in for " << tag << "\n";
                continue;
            }
            // Passes the reaction with its tag still in place, so each material starts from the
            // same text.
            ExpandReactionAt(reaction, required, tag, material->name, depth + 1);
        }
        // A reaction that still holds a tag must not be registered itself. If no material could
        // stand in for the tag, nothing is registered at all.
        return;
    }
    CellReaction& r = reaction.reaction;
    for (std::string* optional :
         {&reaction.inputs[CellReactionDef::kInput3], &reaction.inputs[CellReactionDef::kCosmetic]}) {
        // GetName answers "unknown" for an id out of range, so in these two optional places the
        // word is treated as no name.
        if (*optional == "unknown") {
            optional->clear();
        }
    }
    if (!reaction.inputs[CellReactionDef::kInput3].empty()) {
        r.has_input3 = true;
        r.input3 = GetType(reaction.inputs[CellReactionDef::kInput3]);
    }
    r.input1 = GetType(reaction.inputs[CellReactionDef::kInput1]);
    r.input2 = GetType(reaction.inputs[CellReactionDef::kInput2]);
    // Here "unknown" skips the lookup, and the output keeps the id the reaction already had.
    if (reaction.outputs[0] != "unknown") {
        r.output1 = GetType(reaction.outputs[0]);
    }
    if (reaction.outputs[1] != "unknown") {
        r.output2 = GetType(reaction.outputs[1]);
    }
    if (!reaction.outputs[2].empty()) {
        r.output3 = GetType(reaction.outputs[2]);
    }
    if (!reaction.inputs[CellReactionDef::kCosmetic].empty()) {
        r.cosmetic_particle = GetType(reaction.inputs[CellReactionDef::kCosmetic]);
    }
    // Only the first two inputs and outputs decide whether the reaction is dropped.
    if (r.output1 == -1 || r.output2 == -1 || r.input1 == -1 || r.input2 == -1) {
        logger << "WARNING! CellReaction - couldn't find material: "
               << " probability = " << r.probability << " input_cell1 = " << reaction.inputs[0]
               << " input_cell2 = " << reaction.inputs[1] << " input_cell3 = " << reaction.inputs[2]
               << " output_cell1 = " << reaction.outputs[0] << " output_cell2 = " << reaction.outputs[1]
               << " output_cell3 = " << reaction.outputs[2] << "\n";
        return;
    }
    // The receiving method owns the new reaction and may delete it at once, so it must not be used
    // after the call.
    auto* registered = new CellReaction(r);
    if (required) {
        AddReqReaction(registered);
    } else {
        AddReaction(registered);
    }
}

void CellFactory::AddReaction(CellReaction* reaction)
{
    ReactionTable& table = reaction->fast ? mFastReactions : mSlowReactions;
    // The table gets its size from the first reaction stored in it and does not grow later. With
    // 200 types it has 40000 lists. This is why ReadDocument registers the materials, children
    // included, before it expands any reaction.
    if (table.cells.empty()) {
        table.width = GetTypeCount();
        table.height = GetTypeCount();
        table.cells.resize(static_cast<std::size_t>(table.width) * table.height);
    }
    bool stored = false;
    if (std::vector<CellReaction*>* list = table.At(reaction->input1, reaction->input2)) {
        for (const CellReaction* existing : *list) {
            // The factory owns the duplicate it was handed, so it is deleted here and not just
            // ignored.
            if (existing->SameAs(*reaction)) {
                logger << "Warning! Reaction already existed - " << GetName(reaction->input1) << ", "
                       << GetName(reaction->input2) << "\n";
                delete reaction;
                return;
            }
        }
        list->push_back(reaction);
        stored = true;
    } else {
        logger << "Warning! Couldn't add reaction: " << GetName(reaction->input1) << " and "
               << GetName(reaction->input2) << " make " << GetName(reaction->output1) << " and "
               << GetName(reaction->output2) << " with probability of " << reaction->probability << "\n";
    }
    if (reaction->input1 == reaction->input2) {
        logger_error << "Error! Material (" << GetName(reaction->input1)
                     << ") reactions to itself have been disabled...\n";
    }
    if (grid::CellData* data = GetCellData(reaction->input1)) {
        // The record of input1 keeps the highest probability among its reactions of this speed.
        // From the default of 50, a slow reaction of 80 raises it to 80, and a later one of 20
        // leaves it there.
        int32_t& probability = reaction->fast ? data->fast_reaction_probability : data->reaction_probability;
        probability = std::max(probability, reaction->probability);
    } else {
        logger << "couldn't find material_type: " << reaction->input1
               << " for reactions - reaction: " << GetName(reaction->input1) << " - "
               << GetName(reaction->input2) << " - " << GetName(reaction->input3) << "\n";
    }
    // Deleted only at the end, because the messages and the probability update above still read
    // the reaction.
    if (!stored) {
        delete reaction;
    }
}

void CellFactory::AddReqReaction(CellReaction* reaction)
{
    // A required reaction that turns input1 into itself is dropped, as is one without a valid
    // input1.
    if (reaction->input1 < 0 || reaction->input1 == reaction->output1) {
        delete reaction;
        return;
    }
    // This list is indexed by input1 alone and, unlike the reaction tables, grows whenever a
    // higher id arrives.
    if (static_cast<int32_t>(mRequiredReactions.size()) < reaction->input1 + 1) {
        mRequiredReactions.resize(static_cast<std::size_t>(std::max(GetTypeCount(), reaction->input1 + 1)));
    }
    mRequiredReactions[reaction->input1].push_back(reaction);
    if (grid::CellData* data = GetCellData(reaction->input1)) {
        data->reaction_requires_percent = std::max(data->reaction_requires_percent, reaction->probability);
    }
}

// [SECTION] Loading

void CellFactory::XmlSerialize(kuvo::CXmlArchive* archive)
{
    if (!archive || !archive->GetNode()) {
        return;
    }
    if (archive->IsReading()) {
        ReadDocument(archive);
    } else {
        WriteDocument(archive);
    }
}

void CellFactory::ReadDocument(kuvo::CXmlArchive* archive)
{
    kuvo::CXmlNode* root = archive->GetNode();
    std::vector<CellReactionDef> reactions;
    std::vector<CellReactionDef> required;
    std::vector<CellDataChild> pending;
    int materials_read = 0;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        kuvo::CXmlNode* element = root->GetChild(i);
        kuvo::CXmlArchive element_archive(element, kuvo::CXmlArchive::kRead);
        element_archive.SetFileName(archive->GetFileName());
        const std::string name = element->GetName();
        if (name == "CellData") {
            grid::CellData* data = NewCellData();
            data->XmlSerialize(&element_archive);
            ++materials_read;
            if (data->name.empty()) {
                // Still registered as before: the line is for the file's author.
                logger_error << "CellFactory - " << archive->GetFileName() << ": material " << materials_read
                             << " has no name, so nothing can name it\n";
            }
            AddCellData(data);
        } else if (name == "Reaction" || name == "ReqReaction") {
            // Reactions are only collected here. They may name materials or tags that appear
            // further down, and children may still add copies of them.
            CellReactionDef reaction;
            reaction.XmlSerialize(&element_archive, this);
            (name == "Reaction" ? reactions : required).push_back(reaction);
        } else if (name == "CellDataChild") {
            // Reads just what is needed to find the parent. The whole element is read in
            // MakeChild, on top of the parent's values, so the XML tree has to outlive the pending
            // list.
            CellDataChild child;
            grid::XmlPlainMember(&element_archive, child.parent, "_parent");
            grid::XmlPlainMember(&element_archive, child.inherit_reactions, "_inherit_reactions");
            grid::XmlPlainMember(&element_archive, child.name, "name");
            child.element = element;
            pending.push_back(child);
        }
    }
    for (int pass = 0; pass < kMaxInheritancePasses && !pending.empty(); ++pass) {
        for (std::size_t i = 0; i < pending.size();) {
            // The parent may itself be a child made earlier in this pass. Children that name each
            // other as parents never find one and are reported below.
            grid::CellData* parent = FindCellData(pending[i].parent);
            if (!parent) {
                ++i;
                continue;
            }
            // Copied before its slot is overwritten. The last entry moves into the slot, so i
            // stays put to look at that one next. This also means that children do not necessarily
            // get their ids in document order.
            const CellDataChild child = pending[i];
            pending[i] = pending.back();
            pending.pop_back();
            MakeChild(child, parent, reactions, required, archive->GetFileName());
        }
    }
    for (const CellDataChild& child : pending) {
        // The parent can exist here if it was made in the last pass, after this child had been
        // looked at.
        if (FindCellData(child.parent)) {
            logger_error << "Error - CellDataChild( " << child.name << " ) with parent: " << child.parent
                         << " has a too deep inheritance hierarchy (50 nodes).\n";
        } else {
            logger_error << "Error - CellDataChild( " << child.name
                         << " ) couldn't find parent: " << child.parent << "\n";
        }
    }
    // By now the tags include the children, and the lists include the reactions they inherited.
    for (const CellReactionDef& reaction : reactions) {
        ExpandReaction(reaction, false, "", "");
    }
    for (const CellReactionDef& reaction : required) {
        ExpandReaction(reaction, true, "", "");
    }
    mFireTypeId = GetType("fire");
    for (grid::CellData* data : mCellData) {
        if (data) {
            ResolveMaterialReferences(data);
        }
    }
}

void CellFactory::MakeChild(const CellDataChild& child, grid::CellData* parent,
                            std::vector<CellReactionDef>& reactions, std::vector<CellReactionDef>& required,
                            const std::string& file_name)
{
    if (child.name.empty() || child.name == parent->name) {
        // Without a name of its own the child would be loaded over its parent.
        logger_error << "Error - " << file_name << ": CellDataChild with parent " << parent->name
                     << " has no name of its own, so it is left out\n";
        return;
    }
    // The record starts as the parent and then reads its own element, where absent attributes keep
    // their values. A child that sets only its name and density has the parent's hp, tags and
    // graphics.
    grid::CellData* data = NewCellData();
    *data = *parent;
    // The parent keeps its own settings; the child gets new ones only from its own element.
    data->explosion = nullptr;
    data->particle_effect = nullptr;
    kuvo::CXmlArchive element_archive(child.element, kuvo::CXmlArchive::kRead);
    element_archive.SetFileName(file_name);
    data->XmlSerialize(&element_archive);
    const std::string parent_name = parent->name;
    // The returned record replaces the local one: it may be an older record of the same name, or
    // null for air.
    data = AddCellData(data);
    if (!child.inherit_reactions || !data) {
        return;
    }
    // The lists already hold copies made for earlier children, so a grandchild also inherits what
    // its parent inherited.
    InheritReactions(reactions, parent_name, data->name);
    InheritReactions(required, parent_name, data->name);
}

void CellFactory::WriteDocument(kuvo::CXmlArchive* archive)
{
    for (grid::CellData* data : mCellData) {
        if (data) {
            grid::XmlWithChild(archive, "CellData",
                               [&](kuvo::CXmlArchive* child) { data->XmlSerialize(child); });
        }
    }
    for (int32_t row = 0; row < mSlowReactions.height; ++row) {
        for (int32_t column = 0; column < mSlowReactions.width; ++column) {
            // Row and column stay within the table's size, so At cannot return null here.
            for (CellReaction* reaction : *mSlowReactions.At(column, row)) {
                CellReactionDef def;
                def.reaction = *reaction;
                grid::XmlWithChild(archive, "Reaction",
                                   [&](kuvo::CXmlArchive* child) { def.XmlSerialize(child, this); });
            }
        }
    }
}

void CellFactory::LoadMaterials(const std::string& file_name)
{
    kuvo::CXmlParser parser;
    parser.Parse(file_name.c_str());
    if (parser.root) {
        kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
        archive.SetFileName(file_name);
        const kuvo::reflect::ScopedReadSource source(file_name);
        XmlSerialize(&archive);
        // Freed only after XmlSerialize returns, since the waiting children point at elements of
        // this tree.
        kuvo::CXmlNode::FreeNode(parser.root);
    } else {
        logger_error << "CellFactory - couldn't read materials from " << file_name << "\n";
    }
    mFireCellData = GetCellData(std::string("fire"));
    logger << "Loading textures for materials...";
    for (int32_t id = 1; id < static_cast<int32_t>(mCellData.size()); ++id) {
        grid::CellData* data = mCellData[id];
        if (!data) {
            continue;
        }
        // The colour is not used; the call is made for its effect on the material's texture, as
        // the log line before the loop says.
        grid::SampleMaterialColor(1, 1, data);
        if (data->particle_effect) {
            data->particle_effect->m_material_id = id;
        }
    }
    logger << " done\n";
    grid::SetMaterialsLoaded(true);
}

void CellFactory::SetAllMaterialsToGold(bool on)
{
    // Works in one direction and once: turning it off changes nothing. The flag is set before the
    // gold materials are looked up, so a call that does not find them is not repeated either.
    if (!on || mGoldMode) {
        return;
    }
    mGoldMode = true;
    grid::CellData* gold = FindCellData("gold");
    grid::CellData* gold_static = FindCellData("gold_static");
    if (!gold || !gold_static) {
        return;
    }
    // The materials' own settings go once every record has its copies: a record copied over may have
    // been gold's, which the records after it are copied from.
    std::vector<grid::CellData> replaced;
    for (std::size_t id = 1; id < mCellData.size(); ++id) {
        grid::CellData* data = mCellData[id];
        if (!data) {
            continue;
        }
        const bool is_static = data->liquid_static || data->solid_static_type != 0;
        if (data == (is_static ? gold_static : gold)) {
            continue; // already what it would become
        }
        // Name and colour are put back after the copy, so that each material can still be told
        // apart by its colour in GetTypeByColor.
        const std::string name = data->name;
        const uint32_t wang_color = data->wang_color;
        // Each record owns its settings: it gets copies of gold's.
        replaced.push_back(*data);
        *data = is_static ? *gold_static : *gold;
        // After the assignment these pointers are still gold's. Without copies, several records
        // would own the same settings.
        data->explosion = data->explosion ? new ConfigExplosion(*data->explosion) : nullptr;
        data->particle_effect =
            data->particle_effect ? new grid::CosmeticParticleConfig(*data->particle_effect) : nullptr;
        data->name = name;
        data->wang_color = wang_color;
        grid::ResolveMaterialTexture(data->graphics);
    }
    for (grid::CellData& old : replaced) {
        // The saved copies hold the last pointers to the old settings, and destroying the vector
        // would not free them.
        old.DeleteOwnedSettings();
    }
}

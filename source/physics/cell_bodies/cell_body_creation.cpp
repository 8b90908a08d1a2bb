// Bodies made of cells: from masks and images, their bridges and cells, and material conversions.
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/files/chunk_file.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/bridge/solid_cell_placement.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/contacts/solid_cell_collision_listener.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "utils/logger/logger.h"

#include <cmath>

namespace grid {

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The lines the lock reports of a body's creation name: before its shapes are traced, and before the
// body is made.
constexpr int32_t kShapesWaitLine = 972;
constexpr int32_t kCreateWaitLine = 1005;

// Returns null for a missing factory, a negative index or one at or past the type count; index 0
// passes. Creation stops on that null, while ConvertBodyToCells reads it as a wish to keep the
// cells' own materials.
CellData* MaterialAt(GridWorld& grid, int32_t index)
{
    CellFactory* factory = grid.GetCellFactory();
    if (!factory || index < 0 || index >= factory->GetTypeCount()) {
        return nullptr;
    }
    return factory->GetCellData(index);
}

} // namespace

b2Body* CellBodyWorld::CreatePhysicsBody(int32_t x, int32_t y, const IntMap& mask, int32_t material,
                                         bool replace, const kuvo::CArray2D<uint32_t>* colors)
{
    return CreatePhysicsBodyOfMaterials(x, y, mask, material, nullptr, replace, colors);
}

b2Body* CellBodyWorld::CreatePhysicsBodyOfMaterials(int32_t x, int32_t y, const IntMap& mask,
                                                    int32_t material, const IntMap* cell_materials,
                                                    bool replace, const kuvo::CArray2D<uint32_t>* colors)
{
    // The material is resolved before anything is made, so a bad index is logged and leaves the
    // physics world and the grid as they were.
    CellData* data = MaterialAt(mGrid, material);
    if (!data) {
        logger_error << "GridWorld::CreatePhysicsBody() - material index out of range: " << material << "\n";
        return nullptr;
    }
    // The body is made unturned at whole cell coordinates. Any solid_static_type above 0 makes it
    // static, whatever the exact type is.
    b2Body* body =
        CreateCellBody(static_cast<float>(x), static_cast<float>(y), mask, data->solid_static_type > 0, data);
    if (!body) {
        return nullptr;
    }
    return FillPhysicsBody(x, y, mask, material, replace, colors, body, cell_materials);
}

b2Body* CellBodyWorld::CreateTurnedPhysicsBody(float x, float y, float angle, const IntMap& mask,
                                               int32_t material, std::optional<bool> is_static,
                                               const kuvo::CArray2D<uint32_t>* colors)
{
    CellData* data = MaterialAt(mGrid, material);
    if (!data) {
        logger_error << "GridWorld::CreatePhysicsBody() - material index out of range: " << material << "\n";
        return nullptr;
    }
    // A value given in is_static wins over the material, so a saved body comes back static or
    // movable as it was recorded; without one the material decides, as in
    // CreatePhysicsBodyOfMaterials.
    b2Body* body = CreateCellBody(x, y, mask, is_static.value_or(data->solid_static_type > 0), data);
    if (!body) {
        return nullptr;
    }
    // Turned before the cells are laid, so that each cell lands where the turned body holds it.
    mPhysics->SetTransform(body, WorldToBox2D(b2Vec2(x, y)), angle);
    // The casts drop the fraction, which does no harm to the placing: these coordinates are a
    // first guess that FillPhysicsBody replaces with the position worked out from the cell's
    // anchor. Replace is false, so cells already standing in the grid keep their slots.
    return FillPhysicsBody(static_cast<int32_t>(x), static_cast<int32_t>(y), mask, material, false, colors,
                           body);
}

b2Body* CellBodyWorld::CreateCellBody(float x, float y, const IntMap& mask, bool is_static,
                                      CellData* material)
{
    // A side equal to the limit still passes. The test comes before the wait and the tracing, so
    // an oversized image costs neither.
    if (mask.GetWidth() > kMaxBodyImageSide || mask.GetHeight() > kMaxBodyImageSide) {
        logger_error << "CellBodyWorld::CreateCellBody() - body image too large: " << mask.GetWidth() << "x"
                     << mask.GetHeight() << "\n";
        return nullptr;
    }
    WaitForWorld(kShapesWaitLine);
    std::vector<b2PolygonShape> shapes;
    TraceCellShapes(mask, shapes);
    return MakeBody(x, y, shapes, is_static, material);
}

// The same steps for an image of cell pointers, where a slot counts as filled by its cell.
// SplitOffPiece comes this way, since its cells already exist and need just a new body.
b2Body* CellBodyWorld::CreateCellBody(float x, float y, const CellImage& image, bool is_static,
                                      CellData* material)
{
    if (image.GetWidth() > kMaxBodyImageSide || image.GetHeight() > kMaxBodyImageSide) {
        logger_error << "CellBodyWorld::CreateCellBody() - body image too large: " << image.GetWidth() << "x"
                     << image.GetHeight() << "\n";
        return nullptr;
    }
    WaitForWorld(kShapesWaitLine);
    std::vector<b2PolygonShape> shapes;
    TraceCellShapes(image, shapes);
    return MakeBody(x, y, shapes, is_static, material);
}

b2Body* CellBodyWorld::MakeBody(float x, float y, std::vector<b2PolygonShape>& shapes, bool is_static,
                                CellData* material)
{
    // Without a polygon there is nothing to collide with, so no body is made. Callers return on
    // the null before they make a bridge or cells.
    if (shapes.empty()) {
        return nullptr;
    }
    b2BodyDef def;
    def.type = is_static ? b2_staticBody : b2_dynamicBody;
    def.position = WorldToBox2D(b2Vec2(x, y));
    def.gravityScale = material ? material->solid_gravity_scale : 1.0f;
    WaitForWorld(kCreateWaitLine);
    b2Body* body = mPhysics->CreateBody(def);
    // The fixtures go on before the body is handed back, because GetOrCreatePhysicsBridge walks
    // them to set the collision filter and logs a complaint when there are none.
    if (body) {
        AddFixtures(body, shapes, material);
    }
    return body;
}

// Also used by SplitBody, which strips a body of its fixtures and gives it those of the piece it
// keeps. A null material falls back to fixed values.
void CellBodyWorld::AddFixtures(b2Body* body, const std::vector<b2PolygonShape>& shapes, CellData* material)
{
    b2FixtureDef def;
    def.friction = material ? material->solid_friction : 0.3f;
    def.restitution = material ? material->solid_restitution : 0.2f;
    // A static body gets density 0, so its fixtures carry no mass; a movable one weighs by its
    // material, or by 1 without one.
    def.density = body->GetType() == b2_staticBody ? 0.0f : (material ? material->density : 1.0f);
    // These bits let the fixture collide with all sixteen categories. They are a starting point
    // that GetOrCreatePhysicsBridge then adjusts to the material.
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    for (const b2PolygonShape& shape : shapes) {
        def.shape = &shape;
        mPhysics->CreateFixture(body, def);
    }
}

// Can be called again on a body that has a bridge: the bridge is kept, settings that hang on the
// material are redone if the material changed, and the fixtures are filtered anew. SplitBody
// relies on this after replacing the fixtures.
PhysicsBridge* CellBodyWorld::GetOrCreatePhysicsBridge(b2Body* body, CellData* material, bool filter_flag,
                                                       const PhysicsBridge* copy_from)
{
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge) {
        bridge = new PhysicsBridge();
        bridge->mCreationFrame = mGrid.GetFrameNum();
        // A piece broken off takes over the age and the flags of the body it came from instead of
        // counting as newly made. This happens just for a new bridge; an existing one keeps its
        // own values.
        if (copy_from) {
            bridge->mCreationFrame = copy_from->mCreationFrame;
            bridge->mFreezeWhenIdle = copy_from->mFreezeWhenIdle;
            bridge->mReactionsEnabled = copy_from->mReactionsEnabled;
            bridge->mLeftAfterDeath = copy_from->mLeftAfterDeath;
            bridge->mConvertWhenFar = copy_from->mConvertWhenFar;
        }
        SetPhysicsBridge(body, bridge);
    }
    if (!body->GetFixtureList()) {
        logger << "!!!! Calling before shapes set..."
               << "\n";
    }
    bridge->mBody = body;
    // With an unchanged material this block is skipped, so the pass-through value, the listener
    // and the far flag stay as they are.
    if (material != bridge->mMaterial) {
        bridge->mMaterial = material;
        if (material && material->solid_go_through_sand) {
            bridge->mPassThrough = copy_from ? copy_from->mPassThrough : 1;
        }
        bridge->mCollisionListener =
            MaterialReactsToImpacts(material) ? GetSolidCellCollisionListener() : nullptr;
        // The flag is raised here but not lowered, so a value copied from the old bridge survives
        // a material that does not ask for it.
        if (material && material->solid_on_sleep_convert) {
            bridge->mConvertWhenFar = true;
        }
    }
    // Runs even when the material is the same, since the fixtures may be new. In Box2D, setting
    // filter data makes the contacts be filtered again, so it is done only if the helper returns
    // true.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Filter filter = fixture->GetFilterData();
        if (UpdateBodyFilterFromMaterial(filter, material, filter_flag, bridge)) {
            fixture->SetFilterData(filter);
        }
    }
    return bridge;
}

void CellBodyWorld::PlaceNewCell(CSolidCell* cell, bool replace)
{
    GridChunkMap& map = *mGrid.GetChunkMap();
    const IntPoint at = cell->GetPosition();
    const int32_t x = at.x;
    const int32_t y = at.y;
    // Cleared first, so that both early returns leave a cell that truthfully says it holds no
    // slot.
    cell->mInGrid = false;
    if (!map.HasChunk(x, y)) {
        return;
    }
    ICell* occupant = map.GetCell(x, y);
    if (occupant && !replace) {
        return;
    }
    // A loose cell belongs to the grid and is released here. A solid one is still listed by its
    // own body, so it is not released; its bridge is told and the slot is then overwritten.
    if (occupant && occupant->GetCellKind() != kCellTypeSolid) {
        mGrid.ReleaseCell(occupant, x, y);
    } else if (PhysicsBridge* other = occupant ? GetPhysicsBridge(occupant->GetBody()) : nullptr) {
        // The covered body must put its cell back once this one leaves the slot.
        other->LoseSlots();
    }
    map.SetCell(x, y, cell);
    cell->mInGrid = true;
}

// Expects a body that already has its fixtures and its final transform, because the filter is set
// on the fixtures and the cells' places are read from the transform. Each non-zero mask entry
// becomes one cell.
b2Body* CellBodyWorld::FillPhysicsBody(int32_t x, int32_t y, const IntMap& mask, int32_t material,
                                       bool replace, const kuvo::CArray2D<uint32_t>* colors, b2Body* body,
                                       const IntMap* cell_materials)
{
    if (!body) {
        return nullptr;
    }
    CellData* data = MaterialAt(mGrid, material);
    PhysicsBridge* bridge = GetOrCreatePhysicsBridge(body, data, false, nullptr);
    // From here on the body is found by the walks over mPhysicsBodies, such as ConvertFarBodies
    // and UpdateBodyAreas.
    mPhysicsBodies.push_back(body);
    // Anchors point at the middle of a cell, not its corner: image column 3 is held 3.5 cells from
    // the body's origin.
    const float half = WorldToBox2DScale(0.5f);
    for (int32_t py = 0; py < mask.GetHeight(); ++py) {
        for (int32_t px = 0; px < mask.GetWidth(); ++px) {
            if (mask.GetData()[px + py * mask.GetWidth()] == 0) {
                continue;
            }
            SolidCellAnchor anchor;
            anchor.body = body;
            anchor.localX = WorldToBox2DScale(static_cast<double>(px)) + half;
            anchor.localY = WorldToBox2DScale(static_cast<double>(py)) + half;
            anchor.imageX = static_cast<uint16_t>(px);
            anchor.imageY = static_cast<uint16_t>(py);
            CellData* cell_data = data;
            // An entry of 0 or less, one outside the map or an index with no material leaves the
            // cell with the body's material, so type 0 cannot be picked for a single cell.
            if (cell_materials && cell_materials->IsInside(px, py) && cell_materials->Get(px, py) > 0) {
                if (CellData* own = MaterialAt(mGrid, cell_materials->Get(px, py))) {
                    cell_data = own;
                }
            }
            CSolidCell* cell = NewSolidCell(&mGrid, anchor, x + px, y + py, cell_data);
            // The position passed above is right for an unturned body alone. After a quarter turn
            // the anchor offset (3.5, 0.5) becomes (-0.5, 3.5), which puts the cell in quite
            // another slot.
            const IntPoint at = AnchorWorldPosition(*cell);
            cell->SetPosition(at.x, at.y);
            // A top byte of 0 means no colour was given: 0x00FF0000 is passed over and the cell
            // keeps its material's look, while 0xFFFF0000 is used.
            const bool colored = colors && colors->IsInside(px, py) &&
                                 (colors->GetData()[px + py * colors->GetWidth()] >> 24) != 0;
            if (colored) {
                const uint32_t color = colors->GetData()[px + py * colors->GetWidth()];
                cell->SetColors(NudgeColor(color));
                cell->SetColor(color);
                cell->mEdgeColorEnabled = false;
            }
            PlaceNewCell(cell, replace);
            mGrid.MarkDirty(at.x, at.y, 0);
            // The cell joins the body even if PlaceNewCell found no chunk or a taken slot, so
            // mCells may hold cells that are not in the grid; mInGrid tells them apart.
            bridge->mCells.push_back(cell);
        }
    }
    bridge->UpdateEdgeColors();
    bridge->mCreatedCellCount = static_cast<int32_t>(bridge->mCells.size());
    Vec2f min;
    Vec2f max;
    bridge->GetAABB(min, max);
    // The box is widened by one cell on each side, so that neighbours touching the new body are
    // updated too: 10 to 20 becomes 9 to 21.
    AddBodyUpdateAABB(Vec2f(min.x - 1.0f, min.y - 1.0f), Vec2f(max.x + 1.0f, max.y + 1.0f), true);
    return body;
}

void CellBodyWorld::CreateSolidCell(int32_t x, int32_t y, CellData* material, bool replace)
{
    if (!material) {
        return;
    }
    IntMap mask(1, 1);
    mask.GetData()[0] = 1;
    CreatePhysicsBody(x, y, mask, material->type_id, replace, nullptr);
}

// Each piece keeps the full size of the mask, so the same x, y and colours fit them all.
// FindPieces drops lone cells, and a piece whose body fails is left out, so the result may be
// shorter than expected or empty.
std::vector<b2Body*> CellBodyWorld::CreatePhysicsBodies(int32_t x, int32_t y, const IntMap& mask,
                                                        int32_t material, bool replace,
                                                        const kuvo::CArray2D<uint32_t>* colors)
{
    std::vector<IntMap> pieces;
    FindPieces(mask, pieces);
    std::vector<b2Body*> bodies;
    for (const IntMap& piece : pieces) {
        if (b2Body* body = CreatePhysicsBody(x, y, piece, material, replace, colors)) {
            bodies.push_back(body);
        }
    }
    return bodies;
}

// Changes the material of the cells in place: the body, its fixtures and its list of cells stay,
// and no cell is made or deleted.
void CellBodyWorld::ConvertBodyToBody(b2Body* body, int32_t material)
{
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge) {
        logger_error << "GridWorld::Box2D_ConvertBodyToBody() - phys_bridge = NULL\n";
        return;
    }
    CellData* data = MaterialAt(mGrid, material);
    if (!data) {
        logger_error << "GridWorld::Box2D_ConvertBodyToBody() - material index out of range: " << material
                     << "\n";
        return;
    }
    // A cell in the grid gets its slot's info again: a solid cell's tells whether the area pass may go
    // by it, by its material.
    for (CSolidCell* cell : bridge->mCells) {
        // The cells keep their hp through the change of material.
        const int32_t hp = cell->GetHp();
        cell->SetCellData(data);
        cell->SetHp(hp);
        if (cell->mInGrid) {
            const IntPoint at = cell->GetPosition();
            mGrid.GetChunkMap()->RefreshInfo(at.x, at.y, cell);
        }
    }
    Vec2f min;
    Vec2f max;
    bridge->GetAABB(min, max);
    mGrid.AddUpdateAABB(min.x, min.y, max.x, max.y);
}

void CellBodyWorld::ConvertBodyToCells(b2Body* body, int32_t material)
{
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge) {
        return;
    }
    mPhysics->WaitForStep();
    body->SetAwake(true);
    // An index without a material, such as the -1 that ConvertFarBodies may pass, leaves the
    // target null, and each cell then turns into a loose cell of its own material.
    CellData* target = MaterialAt(mGrid, material);
    // The test is exact, so even a tiny angle counts as turned. Cells of a turned body are rounded
    // to slots and can leave holes in a row, which the code below fills.
    const bool rotated = body->GetAngle() != 0.0f;
    GridChunkMap& map = *mGrid.GetChunkMap();
    for (CSolidCell* cell : bridge->mCells) {
        const IntPoint at = cell->GetPosition();
        const int32_t px = at.x;
        const int32_t py = at.y;
        CellData* own = cell->GetCellData();
        // The slot is emptied before the loose cell is made in it. The solid cell itself is still
        // read after this, for its colour.
        RemoveSolidCellFromGrid(*cell, map, true);
        CellData* m = target ? target : own;
        const uint32_t color = cell->mColor;
        const auto make = [&](int32_t cx) {
            if (ICell* made = mGrid.CreateCell(cx, py, m, false)) {
                made->SetColor(color);
            }
        };
        make(px);
        if (!rotated) {
            continue;
        }
        // Neighbours not yet converted still carry their old material, so both the new material
        // and the cell's own count as part of the body.
        const auto same = [&](int32_t cx) {
            ICell* c = map.GetCell(cx, py);
            return c && (c->GetCellData() == m || c->GetCellData() == own);
        };
        // Looks left along the row for a hole of one or two slots. For a cell at 20, a match at 18
        // fills 19; failing that, a match at 17 fills 19 and 18. Wider holes stay open.
        if (same(px - 2)) {
            make(px - 1);
        } else if (same(px - 3)) {
            make(px - 1);
            make(px - 2);
        }
    }
    // The release comes last, because the loop walks the list of cells held by the body's bridge.
    ReleaseBody(body);
}

} // namespace grid

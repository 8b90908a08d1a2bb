// Splitting bodies that lost cells into their connected pieces.
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/bridge/solid_cell_placement.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/contacts/impact_audio.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace grid {

namespace {

template <typename T> bool IsSet(const T& value)
{
    // Empty is the type's default value: null for a cell pointer, 0 for a number. A negative
    // number therefore counts as set.
    return value != T{};
}

// Moves the 4-connected region at `start` from the source into the piece; returns its size.
template <typename T>
int32_t FloodFillPiece(kuvo::CArray2D<T>& source, int32_t start, kuvo::CArray2D<T>& piece,
                       std::vector<uint8_t>& visited, std::vector<int32_t>& queue)
{
    const int32_t w = source.GetWidth();
    const int32_t h = source.GetHeight();
    queue.clear();
    queue.push_back(start);
    visited[start] = 1;
    int32_t moved = 0;
    for (size_t q = 0; q < queue.size(); ++q) {
        const int32_t i = queue[q];
        // A cell keeps its index on the way from source to piece, so every piece has the size and
        // coordinates of the whole image. Clearing the source is what keeps the caller's scan from
        // starting on the same region again.
        piece.GetData()[i] = source.GetData()[i];
        source.GetData()[i] = T{};
        ++moved;
        const int32_t x = i % w;
        const int32_t y = i / w;
        const int32_t next[4][2] = {{x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}};
        for (const auto& n : next) {
            // The bounds are tested on x and y and not on the index, or a row's end would join the
            // next row's start: with width 4, index 3 plus 1 is 4, which is column 0 of row 1.
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) {
                continue;
            }
            const int32_t j = n[0] + n[1] * w;
            if (!visited[j] && IsSet(source.GetData()[j])) {
                // Marked when queued rather than when taken out, so that a cell reached from two
                // neighbours is queued once.
                visited[j] = 1;
                queue.push_back(j);
            }
        }
    }
    return moved;
}

// Empties the image region by region in row order. Regions of two or more cells become pieces, and
// lone cells go to the callback. The largest piece ends up first, which is the one SplitBody
// normally leaves with the old body.
template <typename T, typename Single>
void FindPiecesOf(kuvo::CArray2D<T>& image, std::vector<kuvo::CArray2D<T>>& pieces, const Single& single)
{
    const int32_t count = image.GetWidth() * image.GetHeight();
    std::vector<uint8_t> visited(static_cast<size_t>(count), 0);
    std::vector<int32_t> queue;
    kuvo::CArray2D<T> piece(image.GetWidth(), image.GetHeight());
    int32_t largest = 0;
    size_t largest_index = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!IsSet(image.GetData()[i])) {
            continue;
        }
        // Read before the fill, which clears this slot in the image.
        const T first = image.GetData()[i];
        const int32_t n = FloodFillPiece(image, i, piece, visited, queue);
        // The comparison is strict, so the earliest of equally large pieces wins. The index is the
        // place the piece is about to take in the list.
        if (n > largest) {
            largest = n;
            largest_index = pieces.size();
        }
        if (n >= 2) {
            pieces.push_back(std::move(piece));
            piece = kuvo::CArray2D<T>(image.GetWidth(), image.GetHeight());
        } else {
            // The blank piece is used again after a lone cell, so the one slot it filled is
            // cleared; a new one is made just when a piece was moved away.
            single(first);
            piece.GetData()[i] = T{};
        }
    }
    if (!pieces.empty()) {
        // A swap, so the others do not keep their order: sizes 3, 5, 9 become 9, 5, 3.
        std::swap(pieces[0], pieces[largest_index]);
    }
}

// Row-order scans for the piece a static body keeps.
int32_t FirstCellY(const CellImage& piece)
{
    // Dividing the index by the width gives the row, so the first filled slot lies in the piece's
    // topmost row of the image. An empty piece gives -1.
    for (int32_t i = 0; i < piece.GetWidth() * piece.GetHeight(); ++i) {
        if (piece.GetData()[i]) {
            return i / piece.GetWidth();
        }
    }
    return -1;
}

int32_t LastCellY(const CellImage& piece)
{
    for (int32_t i = piece.GetWidth() * piece.GetHeight() - 1; i >= 0; --i) {
        if (piece.GetData()[i]) {
            return i / piece.GetWidth();
        }
    }
    return -1;
}

CSolidCell* FirstCellOf(const CellImage& piece)
{
    for (int32_t i = 0; i < piece.GetWidth() * piece.GetHeight(); ++i) {
        if (piece.GetData()[i]) {
            return piece.GetData()[i];
        }
    }
    return nullptr;
}

// Puts the piece that the static body shall keep at index 0; the list must not be empty. Type 3
// picks the piece reaching the highest row number, type 5 the one starting at the lowest, and
// other types leave the largest piece in front. With last rows 7 and 12, type 3 takes the second.
// On a tie the earlier piece stays.
void ChooseStaticKeeper(std::vector<CellImage>& pieces)
{
    CSolidCell* first = FirstCellOf(pieces[0]);
    const int32_t type = first ? first->mStaticType : 0;
    size_t chosen = 0;
    if (type == 3) {
        int32_t best = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const int32_t y = LastCellY(pieces[i]);
            if (y > best) {
                best = y;
                chosen = i;
            }
        }
    } else if (type == 5) {
        int32_t best = INT32_MAX;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const int32_t y = FirstCellY(pieces[i]);
            if (y < best) {
                best = y;
                chosen = i;
            }
        }
    }
    std::swap(pieces[0], pieces[chosen]);
}

// Where the joint holds the body, a world point; its first anchor for a body it does not join.
b2Vec2 AnchorOf(b2Joint* joint, const b2Body* body)
{
    return joint->GetBodyB() == body && joint->GetBodyA() != body ? joint->GetAnchorB() : joint->GetAnchorA();
}

} // namespace

// The image is taken by value because the search empties it. The pieces and singles hold the same
// cell pointers, and no cell is copied or deleted.
void FindPieces(CellImage image, std::vector<CellImage>& pieces, std::vector<CSolidCell*>& singles)
{
    FindPiecesOf(image, pieces, [&singles](CSolidCell* cell) { singles.push_back(cell); });
}

// Lone cells are dropped here, so a mask of scattered single cells gives no pieces at all.
void FindPieces(IntMap image, std::vector<IntMap>& pieces)
{
    FindPiecesOf(image, pieces, [](int32_t) {});
}

// Expects an image from which the freed cells are already cleared, and free_us holding those same
// cells, which are deleted here. The old body lives on with the first piece, and the others move
// to new bodies or crumble. With nothing freed the body is left untouched.
void CellBodyWorld::SplitBody(CellImage image, std::vector<CSolidCell*> free_us, b2Body* body)
{
    if (free_us.empty()) {
        logger << "free_us is empty"
               << "\n";
        return;
    }
    mPhysics->WaitForStep();
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge) {
        return;
    }
    body->SetAwake(true);
    SplitState state;
    // Saved before the fixtures go, since the body's mass and velocity change with them; the kept
    // body and the split-off pieces are all given these values.
    state.velocity = body->GetLinearVelocity();
    state.angular_velocity = body->GetAngularVelocity();
    // The first freed cell speaks for the whole body: if its material explodes on breaking, the
    // image is ignored and all the cells are turned, not just the freed ones.
    const CellData* first_material = free_us.front()->GetCellData();
    if (first_material && first_material->solid_on_break_explode) {
        ShatterBody(free_us, body);
        return;
    }
    DestroyBodyFixtures(mPhysics.get(), body, __FILE__, __LINE__);
    // The body's joints stay until they are made anew at the end, so that their holders can be told
    // which joint takes each one's place; those that are not made anew are destroyed then.
    std::vector<JointRecord> kept;
    std::erase_if(mJoints, [&](const JointRecord& r) {
        if (r.bodyA != body && r.bodyB != body) {
            return false;
        }
        kept.push_back(r);
        return true;
    });
    std::vector<CellImage> pieces;
    std::vector<CSolidCell*> singles;
    FindPieces(std::move(image), pieces, singles);
    // No two cells hang together any more, so the whole body goes, even if lone cells were left.
    if (pieces.empty()) {
        ReleaseBody(body);
        return;
    }
    // A lone cell is too small for a body of its own and shares the fate of the freed ones.
    free_us.insert(free_us.end(), singles.begin(), singles.end());
    if (bridge->IsStatic() && pieces.size() >= 2) {
        ChooseStaticKeeper(pieces);
    }
    std::vector<b2PolygonShape> shapes;
    TraceCellShapes(pieces[0], shapes);
    if (shapes.empty()) {
        logger << "Creating an empty shape..."
               << "\n";
    }
    // A body may mix materials, so the kept piece takes that of its first cell in row order, which
    // can differ from the material the body had before.
    CSolidCell* keeper = FirstCellOf(pieces[0]);
    CellData* material = keeper ? keeper->GetCellData() : bridge->mMaterial;
    AddFixtures(body, shapes, material);
    // New fixtures move the centre of mass, and Box2D would change the body's velocity with it: every
    // piece keeps the velocities the body had.
    if (body->GetType() != b2_staticBody) {
        body->SetLinearVelocity(state.velocity);
        body->SetAngularVelocity(state.angular_velocity);
    }
    // The new fixtures carry the plain filter bits of AddFixtures, so the bridge must set the
    // filter again, along with the material if that changed.
    GetOrCreatePhysicsBridge(body, material, false, nullptr);
    for (size_t i = 1; i < pieces.size(); ++i) {
        SplitOffPiece(pieces[i], body, bridge, state);
    }
    if (pieces.size() >= 2 && state.last_moved != nullptr) {
        PlayBreakSound(state);
    }
    // Cells now in other bodies, and the freed ones, leave the old list in one pass.
    std::sort(free_us.begin(), free_us.end());
    // This must come before the deletion below, because the test asks each listed cell for its
    // body. Moved cells are known by their new body and freed ones by the sorted list.
    std::erase_if(bridge->mCells.Edit(), [&](CSolidCell* cell) {
        return cell->GetBody() != body || std::binary_search(free_us.begin(), free_us.end(), cell);
    });
    for (CSolidCell* cell : free_us) {
        RemoveSolidCellFromGrid(*cell, *mGrid.GetChunkMap(), true);
        delete cell;
    }
    RemakeJoints(kept, free_us);
    bridge->mNeedsPlacement = true;
}

// A joint is made anew when it has a cell on at least one side and none of its cells was freed.
// Otherwise it is just destroyed.
void CellBodyWorld::RemakeJoints(const std::vector<JointRecord>& kept, const std::vector<CSolidCell*>& freed)
{
    std::vector<b2Joint*> destroyed;
    for (const JointRecord& r : kept) {
        const auto gone = [&freed](const CSolidCell* c) {
            return c && std::find(freed.begin(), freed.end(), c) != freed.end();
        };
        if (!gone(r.cellA) && !gone(r.cellB) && (r.cellA || r.cellB)) {
            // The cell's present body is used and not the recorded one, so a joint follows its
            // cell into the piece that broke off. A side without a cell keeps its recorded body.
            b2Body* body_a = r.cellA ? r.cellA->GetBody() : r.bodyA;
            b2Body* body_b = r.cellB ? r.cellB->GetBody() : r.bodyB;
            // Each body is held where the old joint held it, not at its cells' grid slots, which the
            // cells of a turned body only round to; the old joint's bodies keep their place in a split.
            b2Joint* joint =
                r.joint ? CreateJointBetweenAt(AnchorOf(r.joint, r.bodyA), AnchorOf(r.joint, r.bodyB),
                                               r.cellA, body_a, r.cellB, body_b, r.type, r.is_breakable)
                        : CreateJointBetween(r.cellA, body_a, r.cellB, body_b, r.type, r.is_breakable);
            if (joint && r.joint) {
                mListener->SayJointReplaced(r.joint, joint);
            }
        }
        // Several records of one joint destroy it once.
        if (r.joint && std::find(destroyed.begin(), destroyed.end(), r.joint) == destroyed.end()) {
            mPhysics->DestroyJoint(r.joint);
            destroyed.push_back(r.joint);
        }
    }
}

void CellBodyWorld::SplitOffPiece(const CellImage& piece, b2Body* old_body, PhysicsBridge* old_bridge,
                                  SplitState& state)
{
    CSolidCell* first = FirstCellOf(piece);
    CellData* material = first ? first->GetCellData() : nullptr;
    const int32_t static_type = first ? first->mStaticType : 0;
    // A crumbling piece gets no body, so it adds nothing to the sums for the break sound.
    if (static_type == 4) {
        CrumblePiece(piece, material, old_bridge);
        return;
    }
    const b2Vec2 p = Box2DToWorld(old_body->GetPosition());
    // Just static type 1 stays fixed after breaking off; a piece of the remaining types falls even
    // if the old body was static.
    b2Body* body = CreateCellBody(p.x, p.y, piece, static_type == 1, material);
    if (!body) {
        return;
    }
    // The piece's image has the size of the old one, so with the old position and angle its cells
    // stay exactly where they were. The angle is rebuilt from the sine and cosine and thus lies
    // within one turn.
    mPhysics->SetTransform(body, old_body->GetPosition(),
                           std::atan2(old_body->GetTransform().q.s, old_body->GetTransform().q.c));
    if (body->GetType() != b2_staticBody) {
        if (state.velocity.LengthSquared() != 0.0f) {
            body->SetAwake(true);
            body->SetLinearVelocity(state.velocity);
        }
        if (state.angular_velocity != 0.0f) {
            body->SetAwake(true);
            body->SetAngularVelocity(state.angular_velocity);
        }
    }
    PhysicsBridge* bridge = GetOrCreatePhysicsBridge(body, material, false, old_bridge);
    mPhysicsBodies.push_back(body);
    for (int32_t i = 0; i < piece.GetWidth() * piece.GetHeight(); ++i) {
        CSolidCell* cell = piece.GetData()[i];
        if (!cell) {
            continue;
        }
        // The image place is worked out from the index: with width 8, index 19 is column 3 of row
        // 2. DestroyPhysicsBlocks later uses it to find the cell in the body's image.
        cell->mAnchor.imageX = static_cast<uint16_t>(i % piece.GetWidth());
        cell->mAnchor.imageY = static_cast<uint16_t>(i / piece.GetWidth());
        // The change of body is also the mark by which SplitBody drops the cell from the old
        // bridge's list.
        cell->SetBody(body);
        bridge->mCells.push_back(cell);
        state.last_moved = cell;
    }
    ++state.new_bodies;
    state.mass_sum += body->GetMass();
    state.position_sum += body->GetPosition();
    bridge->UpdateEdgeColors();
    bridge->mNeedsPlacement = true;
}

void CellBodyWorld::PlayBreakSound(const SplitState& state)
{
    // Without a new body there is no place to play at, and the average below would divide by zero.
    ImpactAudio* audio = mListener->GetImpactAudio();
    if (audio == nullptr || state.new_bodies == 0) {
        return;
    }
    // The sound comes from the average position of the new bodies, leaving out the one that
    // stayed: bodies at (2, 0) and (4, 0) give (3, 0). Their masses are summed, not averaged.
    const b2Vec2 at = Box2DToWorld((1.0f / static_cast<float>(state.new_bodies)) * state.position_sum);
    audio->PlayBreakSound(state.last_moved->GetCellData(), at.x, at.y, state.mass_sum);
}

// A piece of static type 4 falls apart into cells of its first cell's break-to material, laid out as
// in the piece's image (not turned with the body) from the place of its last cell; a solid break-to
// material becomes one body.
void CellBodyWorld::CrumblePiece(const CellImage& piece, CellData* material, PhysicsBridge* old_bridge)
{
    const int32_t target = material ? material->solid_break_to_type_id : 0;
    const int32_t w = piece.GetWidth();
    IntMap image(w, piece.GetHeight());
    IntPoint offset{0, 0};
    for (int32_t i = 0; i < w * piece.GetHeight(); ++i) {
        CSolidCell* cell = piece.GetData()[i];
        if (!cell) {
            continue;
        }
        image.GetData()[i] = target;
        const IntPoint at = cell->GetPosition();
        // Overwritten by each cell, so the last one decides. A cell at (50, 40) in column 3 of row
        // 2 puts the image's corner at (47, 38).
        offset = {at.x - i % w, at.y - i / w};
        // The cell leaves the old bridge before it is deleted, since SplitBody afterwards reads
        // every cell still on that list.
        old_bridge->RemoveCell(cell);
        RemoveSolidCellFromGrid(*cell, *mGrid.GetChunkMap(), true);
        delete cell;
    }
    // Placed after the loop, when the slots of the whole piece have been cleared.
    mGrid.PlaceMaterialImage(offset.x, offset.y, image, false);
}

// A glass-like body breaks whole: every cell becomes its break-to material.
void CellBodyWorld::ShatterBody(std::vector<CSolidCell*>& free_us, b2Body* body)
{
    const CellData* material = free_us.front()->GetCellData();
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    for (CSolidCell* cell : bridge->mCells) {
        // The slot is emptied first to make room for the new cell. The new material is the one the
        // first freed cell breaks to, even for cells of another material.
        RemoveSolidCellFromGrid(*cell, *mGrid.GetChunkMap(), true);
        const IntPoint at = cell->GetPosition();
        mGrid.CreateCell(at.x, at.y, material->solid_break_to_type_id, false);
    }
    // Released after the loop, which still reads the cells through the body's bridge.
    ReleaseBody(body);
}

} // namespace grid

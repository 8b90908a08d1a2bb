// The readers of pictures from data and mods whose own cap is smaller than the image cap check it from
// the picture's header: a small file claiming a huge picture is refused before a pixel is decoded.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/physics/ragdoll_files.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/physics_image_shape_component.h"
#include "lua/lua_manager.h"
#include "procedural_utils/pixel_scenes/pixel_scene.h"
#include "script_world_fixture.h"
#include "zoru/image_file.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>

namespace {

void Put32(std::string& bytes, std::uint32_t value)
{
    for (const int shift : {24, 16, 8, 0}) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// A 33-byte PNG whose header names w x h RGBA pixels and which holds none: decoding it fails (and logs
// the failed load), so a reader that reports only its cap never tried.
std::string PngHeaderOnly(std::uint32_t w, std::uint32_t h)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    Put32(bytes, 13);
    bytes += "IHDR";
    Put32(bytes, w);
    Put32(bytes, h);
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(bytes, 0); // the check value, which the codec does not read
    return bytes;
}

class ImageReaderCaps : public ScriptWorldFixture
{
protected:
    bool Run(const std::string& code) { return luaL_dostring(mLua.GetState(), code.c_str()) == 0; }
    bool GlobalIsNil(const char* name)
    {
        lua_getglobal(mLua.GetState(), name);
        const bool nil = lua_isnil(mLua.GetState(), -1);
        lua_pop(mLua.GetState(), 1);
        return nil;
    }
    // Whether an entity of one image shape got its body.
    bool ShapeMakesBody(const std::string& image)
    {
        ZEF::EntityManager* manager = GetGlobalEntityManager();
        ZEF::Entity* entity = manager->CreateEntity();
        entity->SetPosition({200.0f, 200.0f});
        auto* shape = new PhysicsImageShapeComponent();
        shape->image_file = image;
        shape->material = mMaterials.GetType("wood");
        manager->AddComponent(entity, shape, false);
        auto* body = new PhysicsBodyComponent();
        manager->AddComponent(entity, body, true);
        return body->mBody != nullptr;
    }

    LuaManager mLua{"test"};
};

// 4000 x 4000 is within the image cap (8192 x 8192) and past every smaller one. The 2 x 2 picture shows
// that each reader loads what its cap allows, so a refusal is the cap's.
TEST_F(ImageReaderCaps, APictureClaimingMoreThanTheReadersCapIsRefusedFromItsHeader)
{
    Write("data/huge.png", PngHeaderOnly(4000, 4000));
    CachedImage small(2, 2);
    small.Fill(0xFFFFFFFFu);
    ASSERT_TRUE(zoru::SaveImage("data/small.png", small));
    Write("data/huge_ragdoll.txt", "data/huge.png\n");
    Write("data/small_ragdoll.txt", "data/small.png\n");
    ZEF::Entity* entity = GetGlobalEntityManager()->CreateEntity();
    entity->SetPosition({100.0f, 100.0f});
    lua_pushnumber(mLua.GetState(), entity->mId);
    lua_setglobal(mLua.GetState(), "e");

    using Reader = std::function<bool(const std::string& image)>; // whether it made something of it
    const struct
    {
        const char* reader;
        Reader load;
        const char* refusal;
    } cases[] = {
        {"pixel scene",
         [](const std::string& image) {
             bool refused = false;
             return worldgen::LoadSceneImage(image, &refused)->GetWidth() > 0 && !refused;
         },
         "Pixel scene image data/huge.png is 4000 x 4000 pixels, more than 1048576 (PIXEL_SCENE_PIXELS_MAX): "
         "refused\n"},
        {"script body",
         [this](const std::string& image) {
             return Run("made = PhysicsAddBodyImage(e, '" + image + "')") && !GlobalIsNil("made");
         },
         "the image data/huge.png of 4000 x 4000 cells is more than 65536 (PHYSICS_BODY_CELLS_MAX): refused\n"},
        {"script body's material image",
         [this](const std::string& image) {
             return Run("made = PhysicsAddBodyImage(e, 'data/small.png', 'wood', 0, 0, false, false, '" + image +
                        "')") &&
                    !GlobalIsNil("made");
         },
         "the image data/huge.png of 4000 x 4000 cells is more than 65536 (PHYSICS_BODY_CELLS_MAX): refused\n"},
        {"loose chunk",
         [this](const std::string& image) {
             Fill(90, 90, 20, 20, "rock");
             const size_t before = mBodies->GetBodies().size();
             return Run("LooseChunk(100, 100, '" + image + "')") && mBodies->GetBodies().size() > before;
         },
         "the image data/huge.png of 4000 x 4000 cells is more than 65536 (PHYSICS_BODY_CELLS_MAX): refused\n"},
        {"entity image shape", [this](const std::string& image) { return ShapeMakesBody(image); },
         "PhysicsImageShapeComponent - the image data/huge.png of 4000 x 4000 cells is more than 65536 "
         "(PHYSICS_BODY_CELLS_MAX): refused\n"},
        {"ragdoll",
         [](const std::string& image) {
             const std::string list = image == "data/huge.png" ? "data/huge_ragdoll.txt" : "data/small_ragdoll.txt";
             return !LoadRagdollData(list, 1.0f)->parts.empty();
         },
         "more than 65536 pixels together (RAGDOLL_MAX_PIXELS): dropped\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        TakeLog();
        EXPECT_TRUE(c.load("data/small.png"));
        EXPECT_EQ(TakeLog().find("data/small.png"), std::string::npos);
        EXPECT_FALSE(c.load("data/huge.png"));
        const std::string log = TakeLog();
        EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
        EXPECT_EQ(log.find(c.refusal, log.find(c.refusal) + 1), std::string::npos) << "one line\n" << log;
        EXPECT_EQ(log.find("Failed to load image"), std::string::npos) << "decoded\n" << log;
    }
}

} // namespace

// Sprite components and their sprites: what a copy takes over.

#include "component_framework/entity_manager.h"
#include "components/sprite_component.h"
#include "game_utils/actionscript/sprite.h"

#include <gtest/gtest.h>

namespace {

TEST(SpriteComponentRecord, CopyTakesTheLookButNotTheSpriteOrItsRenderListEntry)
{
    InitEntitySystem(false);
    as::Sprite sprite;
    SpriteComponent source;
    source.image_file = "data/props/torch.xml";
    source.z_index = 0.5f;
    source.mSprite = &sprite;
    source.mRenderList = reinterpret_cast<SpriteRenderList*>(&sprite);
    source.mRenderListHandle = 7;
    SpriteComponent copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.image_file, source.image_file);
    EXPECT_EQ(copy.z_index, 0.5f);
    EXPECT_EQ(copy.mSprite, nullptr);
    EXPECT_EQ(copy.mRenderList, nullptr);
    EXPECT_EQ(copy.mRenderListHandle, -1);
}

} // namespace

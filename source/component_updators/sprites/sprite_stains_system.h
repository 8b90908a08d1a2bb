#pragma once
// SpriteStainsSystem: lets the cells under one sprite of an entity stain its pixels, and shows the
// stains through the sprite's page of the stain atlas. Stains are kept per pixel of the sprite's
// reference frame (frame 0 of its first rect animation); the sprite's UV map, made beforehand by the UV
// map generator, tells the stain shader which reference pixel each drawn pixel shows. A sprite without
// a UV map never stains. Each stained entity samples once every 16 frames (spread by entity id), the
// player also every third frame at half the chance; shaking or burning drops stains as particles of
// their material. The share of the sprite covered by each material feeds its status effects' stain
// amounts. A page is refilled only after a change while the sprite is on screen, at most three a frame
// (the post-update), and the sprite's render-list entry then switches to the stain shader.
// Update order 100. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "components/sprites/sprite_stains_component.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SpriteComponent;
class VirtualTexture;
struct VirtualTexturePageUpdateDescriptor;
namespace zoru {
class ITexture;
}

// The folder of the generated UV maps; a sprite image's map is named after its whole path with every
// "/" made ".".
inline constexpr char kSpriteUVMapFolder[] = "data/generated/sprite_uv_maps/";
std::string SpriteUVMapPath(const std::string& sprite_image_file);

struct SpriteUVMap
{
    std::shared_ptr<const kuvo::CArray2D<std::uint32_t>> image;
    zoru::ITexture* texture = nullptr; // the texture cache's
};
// Finds the UV map file; the default reads it through the platform's texture cache (nothing without a
// graphics device or when the file does not exist). Tests put in their own.
using SpriteUVMapLoader = std::function<SpriteUVMap(const std::string& uv_map_file)>;
void SetSpriteUVMapLoader(SpriteUVMapLoader loader);

// It hears the damage its entities receive and leaves it unhandled: a hit changes no stain.
class SpriteStainsSystem : public ZEF::ComponentUpdator<SpriteStainsComponent, SpriteStainsSystem, 0>,
                           public MessageListener<SpriteStainsComponent, Message_DamageReceived>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnMessage(ZEF::Entity* /*entity*/, SpriteStainsComponent* /*component*/,
                   Message_DamageReceived* /*message*/) override
    {
    }

    void UpdateComponent(ZEF::Entity* entity, SpriteStainsComponent* component);
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, SpriteStainsComponent* component) override;
    // Runs at most three queued page fills of the stain atlas, then ends the update.
    void PostUpdate() override;

    // Asks for a refill of the component's page while its sprite was drawn this frame or the last;
    // code that adds stains to a record calls it too.
    static void RefreshStainPage(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                 SpriteStainsComponent* component, SpriteComponent* sprite,
                                 VirtualTexture* atlas);
    // The page fill: smooths the component's stains into its page colours. Gives nothing when the
    // entity (by registry id) or the component on it is gone.
    static void FillStainPage(ZEF::EntityManager& manager, uint32_t entity_id,
                              const SpriteStainsComponent* component,
                              VirtualTexturePageUpdateDescriptor* update);

private:
    bool SetUp(ZEF::Entity* entity, SpriteStainsComponent* component, SpriteComponent* sprite);
    void BindReadyPage(ZEF::Entity* entity, SpriteStainsComponent* component, SpriteComponent* sprite);
};

// Every page colour: the pixel plus its existing left, right, upper and lower neighbours, channel by
// channel, divided by 1 + the neighbours' alphas.
void SmoothStainColors(const kuvo::CArray2D<std::uint32_t>& stains, kuvo::CArray2D<std::uint32_t>& page);

#pragma once
// Tests on the global entity manager: every entity made through NewEntity is destroyed after the test.

#include "component_framework/entity_manager_templates.h"

#include <gtest/gtest.h>
#include <vector>

class GlobalEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEntitySystem(false);
        mManager = GetGlobalEntityManager();
    }
    void TearDown() override
    {
        for (ZEF::Entity* entity : mEntities) {
            mManager->DestroyEntity(entity);
        }
    }

    ZEF::Entity* NewEntity()
    {
        ZEF::Entity* entity = mManager->CreateEntity();
        mEntities.push_back(entity);
        return entity;
    }
    // A new component of type C on the entity, enabled or not, without the added-component events.
    template <typename C> C* AddNewComponent(ZEF::Entity* entity, bool enabled = true)
    {
        C* component = new C();
        component->SetEnabledRaw(enabled);
        mManager->AddComponent(entity, component, false);
        return component;
    }

    ZEF::EntityManager* mManager = nullptr;
    std::vector<ZEF::Entity*> mEntities;
};

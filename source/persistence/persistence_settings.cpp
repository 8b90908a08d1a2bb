/*
 * Holds one settings object, built on first use and shared by reference.
 */
#include "persistence/persistence_settings.h"

PersistenceSettings& GetPersistenceSettings()
{
    static PersistenceSettings settings;
    return settings;
}

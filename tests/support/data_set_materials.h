#pragma once
// The data set's materials, loaded once per test program and kept for its whole run (cells and worlds
// made by any test may point into the registry).

#include "grid/cells/cell_factory.h"
#include "support/data_set_root.h"

inline CellFactory& DataSetMaterials()
{
    static CellFactory* factory = [] {
        DataSetRoot root;
        auto* materials = new CellFactory();
        materials->LoadMaterials("data/materials.xml");
        return materials;
    }();
    return *factory;
}

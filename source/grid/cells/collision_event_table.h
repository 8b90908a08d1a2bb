#pragma once
// The collision sound table: a square table of event names indexed by two physics audio material
// groups, read from "data/audio/material_relations.csv". Its first line names the groups (column n is
// group n; cell 0 is a corner label) and sets the size N; column 0 of later rows may label them.

#include <string>
#include <vector>

inline constexpr const char* kMaterialRelationsFile = "data/audio/material_relations.csv";

class CollisionEventTable
{
public:
    // Reads the file once, through the platform's file system (so a mod's copy is read); a missing
    // file logs and leaves the table empty, so a later call retries. Safe to call from several threads.
    void LoadFile(const std::string& path);
    // Fills the table from the file's text (an empty line ends it; excess fields are logged and dropped).
    void LoadText(const std::string& text);
    bool IsLoaded() const { return mSize > 0; }
    int GetGroupCount() const { return mSize; }
    // The header's name of a group; "" for 0 and outside the groups.
    std::string GetGroupName(int group) const;

    // The event of group a meeting group b (0 stands for a itself); null when there is none.
    const std::string* GetCollisionEvent(int a, int b) const;
    // The same cell, also when it is empty.
    const std::string* GetRelation(int a, int b) const;

private:
    int mSize = 0;
    std::vector<std::string> mCells;
};

// The run's table, which the material definitions, entity sounds and impact sounds share.
CollisionEventTable& GetMaterialRelations();

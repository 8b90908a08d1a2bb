#pragma once
// The component schema: the serialised member layout of every component type (type name, then per
// saved member its name, value type name and size in bytes). Its MD5 digest, the component schema hash,
// is carried by every binary entity file; a file written under another hash is read member by member
// through the schema file of its hash, "data/schemas/" + hash + ".xml".

#include <cstdint>
#include <string>
#include <vector>

struct VarSchema
{
    std::string mName;
    std::string mType;
    int32_t mSize = 0;
};

struct ComponentSchema
{
    std::string mComponentName;
    std::vector<VarSchema> mVars;
};

struct Schema
{
    std::string mHash;
    std::vector<ComponentSchema> mComponents;

    // The component schema of that type name, or null.
    const ComponentSchema* FindComponent(const std::string& type_name) const;
};

// The schema of the named component types, in the order given (each made once to read its members).
Schema BuildComponentSchema(const std::vector<std::string>& type_names);
// The text the hash is taken over: per type its name, then per var name, type and decimal size.
std::string ComponentSchemaText(const Schema& schema);

// Computes the current hash over every type of the type-id table (byte order of the names), logs
// "Component hash: <hash>", and with write_schema_file writes the schema file unless it exists. False
// (logged) when the schema file was to be written and could not be.
bool ComputeComponentSchemaHash(bool write_schema_file);
// The current hash; empty before the first computation.
const std::string& ComponentSchemaHash();

// Whether text has the form of a hash (32 lowercase hexadecimal digits): hashes from files name schema
// files, so nothing else may reach a path.
bool IsSchemaHashText(const std::string& text);
// "data/schemas/" + hash + ".xml"; empty for text that is not a hash.
std::string SchemaFilePath(const std::string& hash);
// Writes the schema as a "Schema" document; false when the file could not be written.
bool WriteSchemaFile(const Schema& schema, const std::string& path);
// Reads a schema document; false (schema untouched) when the file is missing or holds no "Schema".
bool ReadSchemaFile(const std::string& path, Schema& schema);
// The schema of a hash, read from its file on first use and cached; null for a missing file or a
// text that is not a hash.
const Schema* GetSchemaByHash(const std::string& hash);

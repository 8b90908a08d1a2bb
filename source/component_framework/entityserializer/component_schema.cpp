/*
 * Builds, hashes, stores and reloads the description of how component members are laid out.
 * BuildComponentSchema makes one instance per type name and reads its members.
 * ComputeComponentSchemaHash then digests that description into gComponentSchemaHash and can write
 * it to the file named by the hash. In the other direction GetSchemaByHash turns the hash found in
 * an older file into a Schema, through ReadSchemaFile and a cache kept for the whole run.
 * ComputeComponentSchemaHash has to run before ComponentSchemaHash gives anything but an empty
 * string.
 */
#include "component_framework/entityserializer/component_schema.h"

#include "component_framework/component.h"
#include "component_framework/component_registry.h"
#include "component_framework/entityserializer/file_access.h"
#include "utils/crypto/md5.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

std::string gComponentSchemaHash;

// Built on first call and shared by every later one. The entries are unique_ptrs, so a Schema
// handed out as a raw pointer stays at its address while the map grows.
std::map<std::string, std::unique_ptr<Schema>>& SchemaCache()
{
    static std::map<std::string, std::unique_ptr<Schema>> cache;
    return cache;
}

// A missing attribute reads as empty text, so callers need no check of their own.
std::string AttributeText(const kuvo::CXmlNode* node, const std::string& name)
{
    return node->HasAttribute(name) ? node->GetAttribute(name).ToString() : std::string();
}

kuvo::CXmlNode* NewSchemaElement(const std::string& name)
{
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    node->SetName(name);
    return node;
}

// The caller owns the returned root and releases it with FreeNode, as WriteSchemaFile does.
// SchemaFromXml reads the same element and attribute names, so a change here needs the same change
// there.
kuvo::CXmlNode* SchemaToXml(const Schema& schema)
{
    kuvo::CXmlNode* root = NewSchemaElement("Schema");
    root->AddAttribute("hash", kuvo::CAnyValue(schema.mHash));
    for (const ComponentSchema& component : schema.mComponents) {
        kuvo::CXmlNode* element = NewSchemaElement("Component");
        element->AddAttribute("component_name", kuvo::CAnyValue(component.mComponentName));
        for (const VarSchema& var : component.mVars) {
            kuvo::CXmlNode* var_element = NewSchemaElement("Var");
            var_element->AddAttribute("name", kuvo::CAnyValue(var.mName));
            var_element->AddAttribute("type", kuvo::CAnyValue(var.mType));
            // Written as decimal text, which SchemaFromXml parses back into the int32_t.
            var_element->AddAttribute("size", kuvo::CAnyValue(std::to_string(var.mSize)));
            element->AddChild(var_element);
        }
        root->AddChild(element);
    }
    return root;
}

// Components are appended to what the schema already holds, so pass an empty one. Elements with
// other names are passed over at both levels.
void SchemaFromXml(const kuvo::CXmlNode* root, Schema& schema)
{
    schema.mHash = AttributeText(root, "hash");
    for (int i = 0; i < root->GetChildCount(); ++i) {
        const kuvo::CXmlNode* element = root->GetChild(i);
        if (element->GetName() != "Component") {
            continue;
        }
        ComponentSchema component;
        component.mComponentName = AttributeText(element, "component_name");
        for (int j = 0; j < element->GetChildCount(); ++j) {
            const kuvo::CXmlNode* var_element = element->GetChild(j);
            if (var_element->GetName() != "Var") {
                continue;
            }
            VarSchema var;
            var.mName = AttributeText(var_element, "name");
            var.mType = AttributeText(var_element, "type");
            var_element->GetAttribute("size").ParseAs(var.mSize);
            component.mVars.push_back(var);
        }
        schema.mComponents.push_back(component);
    }
}

} // namespace

// The pointer goes into mComponents and is good only until that vector changes. With duplicate
// names the first one wins.
const ComponentSchema* Schema::FindComponent(const std::string& type_name) const
{
    for (const ComponentSchema& component : mComponents) {
        if (component.mComponentName == type_name) {
            return &component;
        }
    }
    return nullptr;
}

Schema BuildComponentSchema(const std::vector<std::string>& type_names)
{
    Schema schema;
    for (const std::string& type_name : type_names) {
        std::unique_ptr<ZEF::Component> component(CreateComponentByName(type_name));
        // A name that yields no component gets no entry, so the schema can hold fewer types than
        // names.
        if (!component) {
            continue;
        }
        component->RegisterMemberNames();
        ComponentSchema entry;
        entry.mComponentName = type_name;
        for (const std::string& member : component->GetSerializedMemberNames()) {
            VarSchema var;
            var.mName = member;
            var.mType = component->GetValue(member).GetTypeName();
            // This is the size of the member object itself. For a std::string it says nothing
            // about the length of the text, which is why the binary reader treats strings apart.
            var.mSize = static_cast<int32_t>(component->GetVoidPtr(member).mSize);
            entry.mVars.push_back(var);
        }
        schema.mComponents.push_back(entry);
    }
    return schema;
}

// The parts are joined without separators: a type Foo with one member hp of type int and size 4
// adds "Foohpint4". Any change to this format or to the member order changes the hash, and files
// saved before it then go through the old-schema reader.
std::string ComponentSchemaText(const Schema& schema)
{
    std::string text;
    for (const ComponentSchema& component : schema.mComponents) {
        text += component.mComponentName;
        for (const VarSchema& var : component.mVars) {
            text += var.mName + var.mType + std::to_string(static_cast<uint32_t>(var.mSize));
        }
    }
    return text;
}

bool ComputeComponentSchemaHash(bool write_schema_file)
{
    // The type ids are assigned first, since the names hashed below come from that table.
    AssignComponentTypeIds();
    std::vector<std::string> names;
    ComponentTypeIdTable::Get().GetTypeNames(names);
    // Sorting makes the hash independent of the order in which the types were registered.
    std::sort(names.begin(), names.end());
    Schema schema = BuildComponentSchema(names);
    gComponentSchemaHash = MD5HexString(ComponentSchemaText(schema));
    bool written = true;
    if (write_schema_file) {
        const std::string path = SchemaFilePath(gComponentSchemaHash);
        // The name is the digest of the content, so an existing file is left as it is.
        if (!ZEF::impl::EntityFiles().DoesExist(path)) {
            schema.mHash = gComponentSchemaHash;
            written = WriteSchemaFile(schema, path);
        }
    }
    logger << "Component hash: " << gComponentSchemaHash << "\n";
    if (!written) {
        logger_error << "Component schema - unable to write " << SchemaFilePath(gComponentSchemaHash) << "\n";
    }
    return written;
}

const std::string& ComponentSchemaHash()
{
    return gComponentSchemaHash;
}

bool IsSchemaHashText(const std::string& text)
{
    // An MD5 digest is 16 bytes, so 32 digits. Uppercase digits are refused, as are shorter and
    // longer texts.
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string SchemaFilePath(const std::string& hash)
{
    return IsSchemaHashText(hash) ? "data/schemas/" + hash + ".xml" : std::string();
}

bool WriteSchemaFile(const Schema& schema, const std::string& path)
{
    kuvo::CXmlNode* root = SchemaToXml(schema);
    std::string text;
    kuvo::CXmlWriter().WriteNode(root, text);
    kuvo::CXmlNode::FreeNode(root);
    return ZEF::impl::EntityFiles().WriteWholeTextFile(path, text, zoru::write_flags::WRITE,
                                                       zoru::LOCATION_WORKING_DIR) == 1;
}

bool ReadSchemaFile(const std::string& path, Schema& schema)
{
    zoru::FileSystem& files = ZEF::impl::EntityFiles();
    if (!files.DoesExist(path)) {
        return false;
    }
    std::string text;
    files.ReadWholeFileAsString(path, text);
    kuvo::CXmlParser parser;
    parser.ParseText(text, path.c_str());
    if (!parser.root) {
        return false;
    }
    // The root's name is tested before anything is filled in, which leaves the caller's schema
    // untouched for another document. The tree is freed either way.
    const bool is_schema = parser.root->GetName() == "Schema";
    if (is_schema) {
        SchemaFromXml(parser.root, schema);
    }
    kuvo::CXmlNode::FreeNode(parser.root);
    return is_schema;
}

const Schema* GetSchemaByHash(const std::string& hash)
{
    if (!IsSchemaHashText(hash)) {
        return nullptr;
    }
    // This creates an empty slot for a new hash. If the read below fails the slot stays empty, so
    // the next request tries the file again.
    std::unique_ptr<Schema>& cached = SchemaCache()[hash];
    if (cached) {
        return cached.get();
    }
    auto schema = std::make_unique<Schema>();
    if (!ReadSchemaFile(SchemaFilePath(hash), *schema)) {
        return nullptr;
    }
    // Stored only after a complete read, so a cached pointer that is not null is a schema that
    // came from a "Schema" document.
    cached = std::move(schema);
    return cached.get();
}

// The component schema, its hash and schema files.

#include "component_framework/entityserializer/component_schema.h"
#include "entity_file_fixture.h"
#include "entity_probe_components.h"
#include "utils/crypto/md5.h"
#include "zoru/fileio/file_system.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Tests that touch schema files build on this fixture: it prepares data/schemas below mFolder, the
// place where the written schema file is later looked for.
class SchemaFolder : public EntityFileFixture
{
protected:
    void SetUp() override
    {
        EntityFileFixture::SetUp();
        std::filesystem::create_directories(mRoot / "work" / "data" / "schemas");
        mFolder = mRoot / "work";
    }

    std::filesystem::path mFolder;
};

// The order matters: the pinned hash covers the schema text in this order, and the change test
// edits mComponents[1] as the beta probe.
const std::vector<std::string> kProbeTypes{"ProbeAlphaComponent", "ProbeBetaComponent"};

} // namespace

TEST(ComponentSchema, ListsSavedMembersWithTypeAndSize)
{
    const Schema schema = BuildComponentSchema(kProbeTypes);
    ASSERT_EQ(schema.mComponents.size(), 2u);
    const ComponentSchema* alpha = schema.FindComponent("ProbeAlphaComponent");
    ASSERT_NE(alpha, nullptr);
    ASSERT_EQ(alpha->mVars.size(), 3u); // mScratch is not saved
    EXPECT_EQ(alpha->mVars[0].mName, "speed");
    EXPECT_EQ(alpha->mVars[0].mType, "float");
    EXPECT_EQ(alpha->mVars[0].mSize, 4);
    EXPECT_EQ(alpha->mVars[2].mName, "label");
    // The text runs names, types and sizes together without separators, so speed, float and 4
    // become "speedfloat4". The label's type name and size come from the build, since
    // sizeof(std::string) differs between standard libraries.
    EXPECT_EQ(ComponentSchemaText(schema), "ProbeAlphaComponentspeedfloat4countint4label" +
                                               alpha->mVars[2].mType + std::to_string(sizeof(std::string)) +
                                               "ProbeBetaComponentvalueint4");
}

TEST(ComponentSchema, HashIsPinnedAndFollowsEverySavedMemberChange)
{
    const Schema schema = BuildComponentSchema(kProbeTypes);
    const std::string hash = MD5HexString(ComponentSchemaText(schema));
    EXPECT_EQ(hash, MD5HexString(ComponentSchemaText(BuildComponentSchema(kProbeTypes))));
    // Pinned: a change here means saved files of every earlier build need their schema files.
    EXPECT_EQ(hash, "5fdddc95db5a0f783dc54d9d08ac3417");
    EXPECT_TRUE(IsSchemaHashText(hash));

    // Each edit works on its own copy of the schema, so edits don't add up and each is compared
    // with the unchanged hash by itself. Beta has one saved member, which makes vars[0] valid.
    auto changed = [&](auto change) {
        Schema copy = schema;
        change(copy.mComponents[1].mVars);
        return MD5HexString(ComponentSchemaText(copy));
    };
    EXPECT_NE(changed([](std::vector<VarSchema>& vars) { vars[0].mName = "values"; }), hash);
    EXPECT_NE(changed([](std::vector<VarSchema>& vars) { vars[0].mType = "float"; }), hash);
    EXPECT_NE(changed([](std::vector<VarSchema>& vars) { vars.push_back({"extra", "int", 4}); }), hash);
    // Clearing the members leaves the component's name in the text, so the hash must still differ.
    EXPECT_NE(changed([](std::vector<VarSchema>& vars) { vars.clear(); }), hash);
}

TEST_F(SchemaFolder, ComputedHashWritesItsFileOnceAndReadsBack)
{
    ComputeComponentSchemaHash(true);
    const std::string hash = ComponentSchemaHash();
    ASSERT_TRUE(IsSchemaHashText(hash));
    const std::filesystem::path file = mFolder / "data" / "schemas" / (hash + ".xml");
    ASSERT_TRUE(std::filesystem::exists(file));

    Schema read;
    ASSERT_TRUE(ReadSchemaFile(SchemaFilePath(hash), read));
    EXPECT_EQ(read.mHash, hash);
    // Hashing the members that were read shows that the content survived; comparing mHash alone
    // would not.
    EXPECT_EQ(MD5HexString(ComponentSchemaText(read)), hash);
    ASSERT_NE(read.FindComponent("ProbeAlphaComponent"), nullptr);
    EXPECT_EQ(GetSchemaByHash(hash)->mHash, hash);

    // The emptied file works as a marker: had the second call written it again, its size would no
    // longer be 0.
    std::filesystem::resize_file(file, 0);
    ComputeComponentSchemaHash(true);
    EXPECT_EQ(ComponentSchemaHash(), hash);
    EXPECT_EQ(std::filesystem::file_size(file), 0u); // an existing file is never rewritten
}

TEST_F(SchemaFolder, HashesFromFilesNeverNameAPathOutsideTheSchemaFolder)
{
    // Two of these have the full 32 characters and fail on an uppercase letter or a slash, so
    // length alone does not make a hash valid.
    for (const std::string& hash :
         {std::string("../../etc/passwd"), std::string("0123456789abcdef0123456789ABCDEF"),
          std::string("0123456789abcdef0123456789abcde/"), std::string("")}) {
        EXPECT_EQ(SchemaFilePath(hash), "") << hash;
        EXPECT_EQ(GetSchemaByHash(hash), nullptr) << hash;
    }
    EXPECT_EQ(GetSchemaByHash("0123456789abcdef0123456789abcdef"), nullptr);
}

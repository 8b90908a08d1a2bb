/*
 * Checks the metadata builders, the rule that decides which members are saved, and the registry of
 * member names. A builder returns a reference to an object that it reuses, so a result has to be
 * read or copied before the same builder runs again on that thread. ShouldSerialize combines such
 * metadata with the type of the member. The registry test fills a local registry and so leaves the
 * two shared ones as they are.
 */
#include "reflection/member_name_registry.h"
#include "reflection/meta_data.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Has no effect; the tests need only its address, or the fact that it is not null.
void Handler(kuvo::CXmlArchive* /*archive*/, const VoidPtr& /*member*/, const std::string& /*name*/) {}
void Copier(const VoidPtr* /*destination*/, const VoidPtr* /*source*/) {}

TEST(MetaData, BuildersReuseOneObjectEach)
{
    const IMetaData& first = IMetaData::Range<int>(0, 100);
    EXPECT_EQ(first.mRangeKind, IMetaData::kNumericRange);
    EXPECT_EQ(first.mRangeMax, 100.0);
    const IMetaData& second = IMetaData::Range<int>(5, 6);
    EXPECT_EQ(&first, &second);
    // The first reference now shows 5 instead of 0, because the second call overwrote the object
    // that both refer to.
    EXPECT_EQ(first.mRangeMin, 5.0);
}

TEST(MetaData, BuildersArePerThread)
{
    const IMetaData* here = &IMetaData::Range<float>(0.0f, 1.0f);
    const IMetaData* there = nullptr;
    // join makes sure that there is set before it is read. The thread has ended by then, so only
    // the address is compared and the object behind it is not touched.
    std::thread([&] { there = &IMetaData::Range<float>(2.0f, 3.0f); }).join();
    EXPECT_NE(here, there);
    EXPECT_EQ(here->mRangeMax, 1.0);
}

TEST(MetaData, KindsAndCombinations)
{
    const IMetaComment& comment = IMetaComment::Make("words");
    EXPECT_EQ(comment.mRangeKind, IMetaData::kDescriptionOnly);
    EXPECT_EQ(comment.mRangeMax, 1.0);
    EXPECT_TRUE(comment.IsSerialized());

    // The range kind and path prefix come from the first argument, the description from the
    // second.
    const IMetaData& path =
        IMetaData::WithComment(IMetaData::FilePath("data/", ""), IMetaComment::Make("file"));
    EXPECT_EQ(path.mRangeKind, IMetaData::kFilePath);
    EXPECT_EQ(path.mPathPrefix, "data/");
    EXPECT_EQ(path.mDescription, "file");
    EXPECT_EQ(path.mMetaType, IMetaData::kPlain);

    // Only the saving is switched off: the range of the wrapped metadata, up to 9, is kept.
    const IMetaDataNoSerialize& hidden =
        IMetaDataNoSerialize::Make(IMetaData::Range<int>(0, 9), IMetaComment::Make("hidden"));
    EXPECT_FALSE(hidden.IsSerialized());
    EXPECT_FALSE(hidden.IsObjectOrCustom());
    EXPECT_EQ(hidden.mRangeMax, 9.0);
    EXPECT_EQ(hidden.mMetaType, IMetaData::kNotSerialized);

    EXPECT_TRUE(IMetaObject::Get().IsObjectOrCustom());
    EXPECT_EQ(IMetaObject::Get().mMetaType, IMetaData::kObject);
    EXPECT_EQ(IMetaData::Plain(true).mRangeKind, IMetaData::kNoRange);

    const IMetaCustom& custom = IMetaCustom::MakeFrom(IMetaData::Range<float>(1.0f, 2.0f),
                                                      IMetaCustom::MakeCallback(Handler, Copier));
    EXPECT_EQ(custom.mCustomHandler, &Handler);
    EXPECT_EQ(custom.mCopyHandler, &Copier);
    EXPECT_EQ(custom.mRangeMax, 2.0);
    EXPECT_EQ(IMetaCustom::MakeCallback(Handler).mCopyHandler, nullptr);

    // Copying into a plain IMetaData keeps the fields but not the derived class. IsObjectOrCustom
    // therefore answers false on the copy, while mMetaType still says kCustom; code that holds
    // copies has to test the field.
    const IMetaData copy = IMetaCustom::Make(IMetaCustom::MakeCallback(Handler), IMetaComment::Make("c"));
    EXPECT_FALSE(copy.IsObjectOrCustom());
    EXPECT_EQ(copy.mMetaType, IMetaData::kCustom);
    EXPECT_EQ(copy.mCustomHandler, &Handler);
    EXPECT_EQ(copy.mDescription, "c");
}

TEST(MetaData, ShouldSerializeByTypeAndKind)
{
    int plain = 0;
    int* pointer = nullptr;
    std::vector<int*> pointers;
    EXPECT_TRUE(ShouldSerialize(plain, IMetaData::Plain()));
    EXPECT_FALSE(ShouldSerialize(plain, IMetaDataNoSerialize::Get()));
    // Pointers, and vectors of them, are not saved by default, and object metadata does not change
    // that. Only a custom handler that is not null makes a pointer saveable.
    EXPECT_FALSE(ShouldSerialize(pointer, IMetaData::Plain()));
    EXPECT_FALSE(ShouldSerialize(pointers, IMetaObject::Get()));
    EXPECT_FALSE(ShouldSerialize(pointer, IMetaCustom::MakeCallback(nullptr)));
    EXPECT_TRUE(ShouldSerialize(pointer, IMetaCustom::MakeCallback(Handler)));
    // For a member that is no pointer, the missing handler does not matter.
    EXPECT_TRUE(ShouldSerialize(plain, IMetaCustom::MakeCallback(nullptr)));
}

TEST(MemberNameRegistry, ListsFillOnceAndUnknownClassesAreEmpty)
{
    MemberNameRegistry registry;
    EXPECT_TRUE(registry.MemberNames("Never").empty());
    // The repeated "a" is dropped. The second call finds the class already filled, so "c" is not
    // added.
    registry.FillMemberNames("Sample", {"a", "b", "a"});
    registry.FillMemberNames("Sample", {"c"});
    EXPECT_EQ(registry.MemberNames("Sample"), (std::vector<std::string>{"a", "b"}));
    // The two lists are filled separately: the member names above leave the serialized list empty.
    EXPECT_TRUE(registry.SerializedNames("Sample").empty());
    EXPECT_NE(&GetComponentMemberRegistry(), &GetConfigMemberRegistry());
}

} // namespace

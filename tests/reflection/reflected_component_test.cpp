// The component flavour of the generator, on a stand-in for the entity framework's component base.

#include "reflection/reflected_record.h"
#include "support/log_capture.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Gives the generated component code a base to work on. Its CopyFrom only counts calls and copies
// nothing, so the tests can tell that the base ran, and the tags and the enabled flag have to be
// carried over by the generated code.
class ComponentStandIn : public kuvo::IConfigBase
{
public:
    using ComponentBase = ComponentStandIn;

    virtual void RegisterMemberNames() {}
    virtual void CopyFrom(const ComponentBase* /*other*/) { ++mBaseCopies; }

    void CopyTags(const ComponentBase* other) { mTags = other->mTags; }
    void SetEnabledRaw(bool enabled) { mIsEnabled = enabled; }

    bool mIsEnabled = true;
    std::uint64_t mTags = 0;
    int mBaseCopies = 0;
};

// A copy handler is a plain function without state, so its call count and its arguments are left
// in these globals for the test to read.
int gCustomCopies = 0;
VoidPtr gCopyDestination;
VoidPtr gCopySource;

// Records the call but does not touch the member, so offset keeps its default unless something
// else assigns it.
void RecordCustomCopy(const VoidPtr* destination, const VoidPtr* source)
{
    ++gCustomCopies;
    gCopyDestination = *destination;
    gCopySource = *source;
}

// Being a handler at all is what matters: it makes saved_target a saved member although its type
// is a pointer.
void NoXml(kuvo::CXmlArchive* /*archive*/, const VoidPtr& /*member*/, const std::string& /*name*/) {}

float gTarget = 0.0f;

// Each row gives type, name, default, metadata and description. The rows are chosen for the saving
// and copying rules: a member marked as not saved, a pointer without and one with a handler, and a
// member with a copy handler only.
#define SAMPLE_COMPONENT_MEMBERS(X)                                                                          \
    X(float, speed, 1.0f, kuvo::meta::Range(0.0f, 100.0f), "how fast")                                       \
    X(std::string, name, "sample", kuvo::meta::Plain(), "")                                                  \
    X(int, mState, 3, kuvo::meta::NoSerialize(), "")                                                         \
    X(float*, mTarget, nullptr, kuvo::meta::Plain(), "")                                                     \
    X(float*, saved_target, nullptr, kuvo::meta::Custom(NoXml), "")                                          \
    X(kuvo::math::CVector2<float>, offset, {}, kuvo::meta::Custom(nullptr, RecordCustomCopy), "")

class SampleComponent : public ComponentStandIn
{
    KUVO_REFLECTED_COMPONENT(SampleComponent, SAMPLE_COMPONENT_MEMBERS)
};

class ReflectedComponent : public LogCapture
{
};

TEST_F(ReflectedComponent, NamesWaitForRegistrationAndFillOnce)
{
    SampleComponent component;
    // Constructing a component does not register its names, unlike a config record; that takes a
    // call to RegisterMemberNames.
    EXPECT_TRUE(component.GetMemberNames().empty());
    component.RegisterMemberNames();
    component.RegisterMemberNames();
    // Neither a repeated call nor one through another object may add the names a second time.
    SampleComponent().RegisterMemberNames();
    EXPECT_EQ(component.GetMemberNames(),
              (std::vector<std::string>{"speed", "name", "mState", "mTarget", "saved_target", "offset"}));
    // mState is left out by its metadata, mTarget because it is a pointer without a handler.
    EXPECT_EQ(component.GetSerializedMemberNames(),
              (std::vector<std::string>{"speed", "name", "saved_target", "offset"}));
    // Components and config records keep their names in separate registries.
    EXPECT_TRUE(GetConfigMemberRegistry().MemberNames("SampleComponent").empty());
}

TEST_F(ReflectedComponent, UnknownNamesAreSilent)
{
    SampleComponent component;
    component.SetValue("Speed", kuvo::CAnyValue(5.0f));
    EXPECT_EQ(component.speed, 1.0f);
    // The neutral results are those of a config record, with the same 12-byte area, but no line is
    // logged.
    EXPECT_TRUE(component.GetValue("Speed").IsEmpty());
    EXPECT_EQ(component.GetMetaData("Speed").mRangeMax, 1.0);
    EXPECT_EQ(component.GetVoidPtr("Speed").mSize, 12u);
    EXPECT_EQ(component.GetMetaObject("speed"), nullptr);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(ReflectedComponent, PrivateMembersAreReachedByName)
{
    SampleComponent component;
    component.SetValue("mState", kuvo::CAnyValue(std::string("9")));
    EXPECT_EQ(component.mState, 9);
    EXPECT_EQ(component.GetValue("mState").ToString(), "9");
    EXPECT_EQ(component.GetMetaData("speed").mDescription, "how fast");
    EXPECT_EQ(component.GetMetaData("offset").mMetaType, IMetaData::kCustom);
    EXPECT_FALSE(component.GetMetaData("offset").IsObjectOrCustom()); // a plain copy answers as plain
}

TEST_F(ReflectedComponent, CopyFromNullRunsOnlyTheBase)
{
    SampleComponent component;
    component.speed = 4.0f;
    // With no source, the base still runs once, but the members keep their values: speed stays 4
    // and does not fall back to its default 1.
    component.CopyFrom(nullptr);
    EXPECT_EQ(component.mBaseCopies, 1);
    EXPECT_EQ(component.speed, 4.0f);
}

TEST_F(ReflectedComponent, CopyFromTakesBasePartAndEveryMember)
{
    SampleComponent source;
    source.mIsEnabled = false;
    // Sets bit 40, which would be lost if the tags passed through a 32-bit type.
    source.mTags = 0x10000000000ull;
    source.speed = 7.0f;
    source.name = "other";
    source.mState = 11;
    source.mTarget = &gTarget;
    source.offset = kuvo::math::CVector2<float>(1, 2);
    SampleComponent copy;
    // The counter is global and may hold calls from elsewhere, so it starts from 0 just before the
    // copy under test.
    gCustomCopies = 0;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.mBaseCopies, 1);
    EXPECT_FALSE(copy.mIsEnabled);
    EXPECT_EQ(copy.mTags, source.mTags);
    EXPECT_EQ(copy.speed, 7.0f);
    EXPECT_EQ(copy.name, "other");
    EXPECT_EQ(copy.mState, 11);
    EXPECT_EQ(copy.mTarget, &gTarget); // the address, not the object
    // The copy handler does the copy of offset instead of an assignment.
    EXPECT_EQ(copy.offset.x, 0.0f);
    EXPECT_EQ(gCustomCopies, 1);
    // The destination comes in mPtr and the source in mConstPtr, each with the other pointer null.
    // A copy handler therefore has to read from the source's mConstPtr.
    EXPECT_EQ(gCopyDestination.mPtr, &copy.offset);
    EXPECT_EQ(gCopyDestination.mConstPtr, nullptr);
    EXPECT_EQ(gCopySource.mPtr, nullptr);
    EXPECT_EQ(gCopySource.mConstPtr, &source.offset);
    // Two floats of four bytes each.
    EXPECT_EQ(gCopySource.mSize, 8u);
}

} // namespace

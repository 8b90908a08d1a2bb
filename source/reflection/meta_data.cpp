/*
 * Builds the metadata that describes reflected members. Each factory refills a thread_local object
 * of its own and returns a reference to it, so threads do not disturb each other, but the next
 * call of the same factory on the same thread overwrites the result. Anything to be kept longer
 * has to be copied.
 */
#include "reflection/meta_data.h"

// Leaves the path texts and the description as they are; a factory that reuses its object has to
// set or clear those itself.
void IMetaData::Reset()
{
    mRangeKind = kNoRange;
    mMetaType = kPlain;
    mRangeMin = 0.0;
    mRangeMax = 1.0;
    mCustomHandler = nullptr;
}

// Takes neither the meta type nor the custom handler, so callers set these afterwards.
void IMetaData::TakeRangeAndComment(const IMetaData& source, const IMetaData& comment)
{
    mRangeKind = source.mRangeKind;
    mRangeMin = source.mRangeMin;
    mRangeMax = source.mRangeMax;
    mPathPrefix = source.mPathPrefix;
    mPathExtra = source.mPathExtra;
    mDescription = comment.mDescription;
}

const IMetaData& IMetaData::Plain(bool /*flag*/)
{
    thread_local IMetaData plain;
    plain.Reset();
    plain.mPathPrefix.clear();
    plain.mPathExtra.clear();
    plain.mDescription.clear();
    return plain;
}

const IMetaData& IMetaData::FilePath(const std::string& prefix, const std::string& extra)
{
    thread_local IMetaData path;
    path.Reset();
    // The numeric limits stay at the 0 to 1 set by Reset.
    path.mRangeKind = kFilePath;
    path.mPathPrefix = prefix;
    path.mPathExtra = extra;
    return path;
}

const IMetaData& IMetaData::WithComment(const IMetaData& metadata, const IMetaComment& comment)
{
    thread_local IMetaData described;
    described.Reset();
    described.TakeRangeAndComment(metadata, comment);
    return described;
}

const IMetaComment& IMetaComment::Make(const std::string& description)
{
    thread_local IMetaComment comment;
    comment.Reset();
    comment.mRangeKind = kDescriptionOnly;
    comment.mDescription = description;
    return comment;
}

const IMetaDataNoSerialize& IMetaDataNoSerialize::Get()
{
    thread_local IMetaDataNoSerialize hidden;
    hidden.Reset();
    hidden.mMetaType = kNotSerialized;
    return hidden;
}

// Fills a different object from the one Get returns, so a result of Get can be passed in without
// being reset before it is read.
const IMetaDataNoSerialize& IMetaDataNoSerialize::Make(const IMetaData& metadata, const IMetaComment& comment)
{
    thread_local IMetaDataNoSerialize hidden;
    hidden.Reset();
    hidden.TakeRangeAndComment(metadata, comment);
    hidden.mMetaType = kNotSerialized;
    return hidden;
}

const IMetaObject& IMetaObject::Get()
{
    thread_local IMetaObject object;
    object.Reset();
    object.mMetaType = kObject;
    return object;
}

const IMetaObject& IMetaObject::Make(const IMetaData& metadata, const IMetaComment& comment)
{
    thread_local IMetaObject object;
    object.Reset();
    object.TakeRangeAndComment(metadata, comment);
    object.mMetaType = kObject;
    return object;
}

const IMetaCustom& IMetaCustom::MakeCallback(MetaCustomHandler handler, MetaCopyHandler copy)
{
    thread_local IMetaCustom custom;
    custom.Reset();
    custom.mMetaType = kCustom;
    custom.mCustomHandler = handler;
    // Reset does not touch the copy handler, so it is assigned on each call, even when empty.
    custom.mCopyHandler = copy;
    return custom;
}

const IMetaCustom& IMetaCustom::Make(const IMetaCustom& custom, const IMetaComment& comment)
{
    thread_local IMetaCustom described;
    described.Reset();
    described.TakeRangeAndComment(custom, comment);
    described.mMetaType = kCustom;
    described.mCustomHandler = custom.mCustomHandler;
    described.mCopyHandler = custom.mCopyHandler;
    return described;
}

// Only the two limits come from range: with limits 0 and 5 the result has 0 and 5, but its range
// kind and paths are those of custom.
const IMetaCustom& IMetaCustom::MakeFrom(const IMetaCustom& custom, const IMetaData& range)
{
    thread_local IMetaCustom combined;
    combined.Reset();
    combined.mRangeKind = custom.mRangeKind;
    combined.mPathPrefix = custom.mPathPrefix;
    combined.mPathExtra = custom.mPathExtra;
    combined.mDescription.clear();
    combined.mRangeMin = range.mRangeMin;
    combined.mRangeMax = range.mRangeMax;
    combined.mMetaType = kCustom;
    combined.mCustomHandler = custom.mCustomHandler;
    combined.mCopyHandler = custom.mCopyHandler;
    return combined;
}

// Accepts the arguments in the other order, with the same result.
const IMetaCustom& IMetaCustom::MakeFrom(const IMetaData& range, const IMetaCustom& custom)
{
    return MakeFrom(custom, range);
}

namespace kuvo::meta {

// An empty description returns metadata itself, without a copy. The pointer is dereferenced, so it
// must not be null.
const IMetaData& Describe(const IMetaData& metadata, const char* description)
{
    return *description ? IMetaData::WithComment(metadata, IMetaComment::Make(description)) : metadata;
}

const IMetaDataNoSerialize& Describe(const IMetaDataNoSerialize& metadata, const char* description)
{
    return *description ? IMetaDataNoSerialize::Make(metadata, IMetaComment::Make(description)) : metadata;
}

const IMetaObject& Describe(const IMetaObject& metadata, const char* description)
{
    return *description ? IMetaObject::Make(metadata, IMetaComment::Make(description)) : metadata;
}

// The overloads keep the static type, by which member copying picks its path. Through the
// IMetaData overload the result would lose its copy handler, and the member would be plainly
// assigned.
const IMetaCustom& Describe(const IMetaCustom& metadata, const char* description)
{
    return *description ? IMetaCustom::Make(metadata, IMetaComment::Make(description)) : metadata;
}

} // namespace kuvo::meta

#pragma once
// One attribute of a persisted setting: written always; read only when present, and a value that does
// not read as the member's type leaves the member as it was.
//
// A limited setting is also held to its limits: a text that is not one finite number, or a number
// outside [min, max], is refused with an error naming the key and the file (the archive's file name),
// and the member keeps its previous value; a member out of its limits is not written, so that what is read
// back is the default.

#include "reflection/xml_member.h"
#include "utils/logger/logger.h"

#include <cmath>
#include <string>
#include <type_traits>

template <typename T> void PersistMember(kuvo::CXmlArchive* archive, T& member, const std::string& name)
{
    XmlMember(archive, member, name, IMetaData());
}

// The closed range a numeric setting must lie in.
struct SettingLimit
{
    double min = 0.0;
    double max = 0.0;
};

template <typename T> bool IsWithinLimit(T value, const SettingLimit* limit)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    const auto number = static_cast<double>(value);
    return limit == nullptr || (number >= limit->min && number <= limit->max);
}

namespace persistence_impl {

// The attribute's text as one finite number (blanks around it allowed); false when it is not one.
bool ReadFiniteNumber(const kuvo::CXmlArchive& archive, const std::string& name, double& out_number);
void LogRefusedSetting(const kuvo::CXmlArchive& archive, const std::string& name, const SettingLimit* limit,
                       const std::string& kept);
void LogUnwrittenSetting(const std::string& name, const std::string& value);

} // namespace persistence_impl

// PersistMember for a number held to limit (null: only finite); other types are persisted as they are.
template <typename T>
void PersistLimitedMember(kuvo::CXmlArchive* archive, T& member, const std::string& name,
                          const SettingLimit* limit)
{
    constexpr bool kIsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
    if constexpr (kIsNumber) {
        if (archive->IsWriting() && !IsWithinLimit(member, limit)) {
            persistence_impl::LogUnwrittenSetting(name, kuvo::impl::NumberText(member));
            return;
        }
        if (archive->IsReading() && archive->GetNode()->HasAttribute(name)) {
            // Checked before the member reads it, so that a refusal is the one line naming the limit.
            double number = 0.0;
            const bool number_ok = persistence_impl::ReadFiniteNumber(*archive, name, number) &&
                                   (limit == nullptr || (number >= limit->min && number <= limit->max));
            T read = member;
            if (number_ok) {
                PersistMember(archive, read, name);
            }
            if (!number_ok || !IsWithinLimit(read, limit)) {
                persistence_impl::LogRefusedSetting(*archive, name, limit, kuvo::impl::NumberText(member));
                return;
            }
            member = read;
            return;
        }
        if (archive->IsReading()) {
            return;
        }
    }
    PersistMember(archive, member, name);
}

#pragma once
// The config elements of the debug slider panel: each is bound to one live member by address and
// converts between its value and a slider position in [0, 1] and between its value and text. The
// element never owns the variable, which must outlive it; bounds are fixed at construction.
//
// A range whose bounds are equal reads position 0 (there is no travel to divide), as a range whose
// upper bound is 0 does.

#include "utils/string/string_cast.h"

#include <iomanip>
#include <sstream>
#include <string>
#include <type_traits>

namespace impl {

class IConfigElement
{
public:
    virtual ~IConfigElement() = default;
    virtual void SetFromText(const std::string& /*text*/) {}
    virtual void SetNormalized(float /*position*/) {}
    virtual float GetNormalized() { return 0.0f; }
    virtual std::string ToText() { return ""; }
    virtual void* ValuePtr() { return nullptr; }
};

template <typename T> struct ConfigTemplated;

template <typename T> struct ConfigNumeric : IConfigElement
{
    T* value;
    T min;
    T max;

    ConfigNumeric(T* variable, const T& lo, const T& hi) : value(variable), min(lo), max(hi) {}

    void* ValuePtr() override { return value; }
    std::string ToText() override
    {
        std::ostringstream stream;
        if constexpr (std::is_floating_point_v<T>) {
            stream << std::setprecision(4);
        }
        stream << *value;
        return stream.str();
    }
    float GetNormalized() override
    {
        if (max == T(0) || max == min) {
            return 0.0f;
        }
        if constexpr (std::is_same_v<T, double>) {
            return static_cast<float>((*value - min) / (max - min));
        } else if constexpr (std::is_same_v<T, float>) {
            return (*value - min) / (max - min);
        } else if constexpr (std::is_signed_v<T>) {
            // In double: the span of a member without a range (the type's whole span) overflows the type.
            return static_cast<float>((static_cast<double>(*value) - static_cast<double>(min)) /
                                      (static_cast<double>(max) - static_cast<double>(min)));
        } else {
            return static_cast<float>(static_cast<T>(*value - min)) /
                   static_cast<float>(static_cast<T>(max - min));
        }
    }
};

template <> struct ConfigTemplated<int> : ConfigNumeric<int>
{
    using ConfigNumeric<int>::ConfigNumeric;
    void SetNormalized(float x) override
    {
        *value = static_cast<int>(static_cast<float>(max - min) * x + 0.5f) + min;
    }
    // Integers typed in a value box are taken too (a developer expects the box to work for every number).
    void SetFromText(const std::string& text) override { *value = kuvo::CastFromString<int>(text, 0); }
};

template <> struct ConfigTemplated<unsigned int> : ConfigNumeric<unsigned int>
{
    using ConfigNumeric<unsigned int>::ConfigNumeric;
    // Rounds down, unlike the int kind.
    void SetNormalized(float x) override
    {
        *value = static_cast<unsigned int>(static_cast<float>(max - min) * x) + min;
    }
    void SetFromText(const std::string& text) override
    {
        *value = kuvo::CastFromString<unsigned int>(text, 0);
    }
};

template <> struct ConfigTemplated<float> : ConfigNumeric<float>
{
    using ConfigNumeric<float>::ConfigNumeric;
    void SetNormalized(float x) override { *value = (max - min) * x + min; }
    void SetFromText(const std::string& text) override { *value = kuvo::CastFromString<float>(text, 0.0f); }
};

template <> struct ConfigTemplated<double> : ConfigNumeric<double>
{
    using ConfigNumeric<double>::ConfigNumeric;
    void SetNormalized(float x) override { *value = (max - min) * static_cast<double>(x) + min; }
    void SetFromText(const std::string& text) override { *value = kuvo::CastFromString<double>(text, 0.0); }
};

template <> struct ConfigTemplated<std::string> : IConfigElement
{
    std::string* value;
    ConfigTemplated(std::string* variable, const std::string& /*lo*/, const std::string& /*hi*/)
        : value(variable)
    {
    }
    void SetFromText(const std::string& text) override { *value = text; }
    std::string ToText() override { return *value; }
    void* ValuePtr() override { return value; }
};

template <> struct ConfigTemplated<bool> : IConfigElement
{
    bool* value;
    ConfigTemplated(bool* variable, const bool& /*lo*/, const bool& /*hi*/) : value(variable) {}
    void SetNormalized(float x) override { *value = x > 0.5f; }
    float GetNormalized() override { return *value ? 1.0f : 0.0f; }
    std::string ToText() override { return *value ? "1" : "0"; }
    // "1" or "0", as the box shows it; any other text is read as a number, non-zero meaning true.
    void SetFromText(const std::string& text) override
    {
        *value = kuvo::CastFromString<double>(text, 0.0) != 0.0;
    }
    void* ValuePtr() override { return value; }
};

} // namespace impl

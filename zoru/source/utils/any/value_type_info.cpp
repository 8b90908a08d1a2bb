/*
 * Spells type names as text, either composed from a template's head and arguments or demangled
 * from the compiler's type information.
 */
#include "utils/any/value_type_info.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace kuvo::impl {

std::string ComposeTemplateName(const std::string& head, std::initializer_list<std::string> arguments)
{
    std::string inside;
    for (const std::string& argument : arguments) {
        if (!inside.empty()) {
            inside += ',';
        }
        inside += argument;
    }
    // Two closing brackets are kept apart by a space: head "A" with argument "B<int>" gives
    // "A<B<int> >", while "int" and "float" give "A<int,float>".
    const bool nested = !inside.empty() && inside.back() == '>';
    return head + '<' + inside + (nested ? " >" : ">");
}

std::string PlatformTypeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it; if demangling
    // fails, the mangled name is returned.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

} // namespace kuvo::impl

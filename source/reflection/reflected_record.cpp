/*
 * Serves name lookups that find no member: one error line, and spare memory to point at.
 */
#include "reflection/reflected_record.h"

#include "utils/logger/logger.h"

namespace kuvo::reflect {

void ReportUnknownMember(const char* class_name, const char* operation, const std::string& name)
{
    logger_error << "Config error ( " << class_name << operation << name << " ) - couldn't find the member\n";
}

VoidPtr ScratchVoidPtr()
{
    // Static because the returned pointer outlives the call; bytes written through it remain for
    // later callers.
    alignas(8) static unsigned char scratch[12] = {};
    VoidPtr unknown;
    unknown.mPtr = scratch;
    unknown.mSize = sizeof(scratch);
    return unknown;
}

} // namespace kuvo::reflect

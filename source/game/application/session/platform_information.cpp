/*
 * Logs kernel, processor count and CPU flags from uname, the thread library and /proc/cpuinfo; a
 * source that cannot be read leaves out its line.
 */
#include "game/application/session/platform_information.h"

#include "utils/logger/logger.h"

#include <fstream>
#include <string>
#include <sys/utsname.h>
#include <thread>

void LogPlatformInformation()
{
    utsname name{};
    if (uname(&name) == 0) {
        logger << "Operating system: " << name.sysname << " " << name.release << " - build: " << name.version
               << "\n";
    }
    logger << "Number of processors: " << std::thread::hardware_concurrency() << "\n";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        // The flags line repeats for each processor, so the first is enough.
        if (line.rfind("flags", 0) == 0) {
            logger << "CPU " << line << "\n";
            break;
        }
    }
}

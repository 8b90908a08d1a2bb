#include "components/component_registrations.h"
#include "utils/logger/logger.h"
#include "zoru/frame_profiler.h"

int main(int argc, char** argv)
{
    MarkMainThread();
    RegisterGameComponents();
    logger << "Tolvek\n";
    return 0;
}

#include "components/component_registrations.h"
#include "utils/logger/logger.h"

int main(int argc, char** argv)
{
    RegisterGameComponents();
    logger << "Tolvek\n";
    return 0;
}

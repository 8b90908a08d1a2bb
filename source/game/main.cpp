#include "utils/logger/logger.h"

int main(int argc, char** argv)
{
    logger << "Tolvek\n";
    return 0;
}

#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("Tolvek\n");
    return 0;
}

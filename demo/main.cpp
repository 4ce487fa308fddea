#include <cstdio>

int main()
{
    std::puts("orthelion-demo: plane geometry not built yet");
    return 0;
}

#include <cstdio>

int main() {
    std::puts("tsukimado");
    return 0;
}

#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return tsukimado::RunApplication(argc > 0 ? argv[0] : "tsukimado", args);
}

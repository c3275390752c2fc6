// stackrun_leveltool: makes, checks, previews and playtests runner levels (see LevelTool.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/leveltool/LevelTool.h"

int main(int argc, char** argv) {
    return leveltool::RunLevelTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

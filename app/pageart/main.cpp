// stackrun_pageart FOLDER: writes the web page's icons and install manifest into FOLDER.
#include <iostream>

#include "app/pageart/PageArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: stackrun_pageart FOLDER\n";
        return 2;
    }
    if (const engine::Status written = stackrun::pageart::Write(argv[1]); !written) {
        std::cerr << "stackrun_pageart: " << written.Error() << "\n";
        return 1;
    }
    return 0;
}

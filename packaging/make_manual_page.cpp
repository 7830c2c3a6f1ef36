// Build-time generator: writes ridgehaul(6) to the file named by its first argument.
#include <fstream>
#include <iostream>

#include "app/manual_page.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_manual_page OUTPUT VERSION\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << manualPage(argv[2]);
    out.close();
    if (!out) {
        std::cerr << "make_manual_page: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

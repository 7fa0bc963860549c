// The program's entry point.

#include "platform/program_entry.h"

int main(int argc, char** argv) {
    return platform::runProgram(argc, argv);
}

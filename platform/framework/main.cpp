// The program's entry point.

#include "platform/framework/program_entry.h"

int main(int argc, char** argv) {
    return platform::runProgram(argc, argv);
}

/*
 * Hands the command line to run_program and returns its result.
 */
#include "job/driver.h"

int main(int argc, char** argv) {
    return jetlist::run_program(argc, argv);
}

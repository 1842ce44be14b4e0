/*
 * Hands the command line unchanged to run_filter, whose result becomes the exit status.
 */
#include "cups_filter/cups_filter.h"

int main(int argc, char** argv) {
    return jetlist::cups_filter::run_filter(argc, argv);
}

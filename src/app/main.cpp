/*
 * Hands the process arguments to RunApp and returns its result.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    return hh::RunApp(argc, argv);
}

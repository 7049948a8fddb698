/*
 * Runs the command line on the standard streams and returns its exit status.
 */
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return zorvane::cli::RunCli(argc, argv, {std::cout, std::cerr});
}

#pragma once
// The program's answers to --help and --version: printed on the standard output before the
// game opens anything (no display, no player folder), after which the program ends with 0.

#include <cstdio>

// Prints the usage for --help (or -h) and the version for --version, when the command line
// asks for either; true when it did, and the program should end.
bool AnswerInfoSwitch(int argc, char** argv, FILE* out);

// VQ0.EXE: the menu program of the lesson series.
#include "menu/menu.h"
#include "runtime/program.h"

int main(int argc, char** argv) { return rt::run_program(argc, argv, menu_main); }

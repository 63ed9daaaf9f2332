// The launcher: starts the menu program that stands beside it, and ends.
#include "runtime/errors.h"
#include "runtime/program.h"

namespace {

void launcher_main() {
  rt::program_run("VQ0.EXE");
  rt::statement_check(1);
  // Yes after a failed start.
  rt::program_end();
}

}  // namespace

int main(int argc, char** argv) { return rt::run_program(argc, argv, launcher_main); }

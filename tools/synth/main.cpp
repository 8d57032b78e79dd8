// tinyfarm-synth: see synth.h.
#include <iostream>

#include "synth.h"

// args leaves out the program name; run_tool's result becomes the exit code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tf::synth::run_tool(args, std::cout, std::cerr);
}

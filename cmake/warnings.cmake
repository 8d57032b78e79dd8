# One warning set for every target of ours.
add_library(tinyfarm_warnings INTERFACE)
target_compile_options(tinyfarm_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wno-unused-parameter>)

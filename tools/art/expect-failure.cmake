# Runs COMMAND (a ;-list) and passes only if it exits non-zero and its output matches EXPECT.
# Usage: cmake "-DCOMMAND=prog;arg..." "-DEXPECT=regex" -P expect-failure.cmake
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "expected a failure, but the command succeeded:\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the failure does not say \"${EXPECT}\":\n${out}${err}")
endif()
message(STATUS "failed as expected: ${EXPECT}")

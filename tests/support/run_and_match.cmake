# Runs a command and passes only when it exits with 0 and its output (stdout and stderr together)
# matches a pattern. CTest's PASS_REGULAR_EXPRESSION alone ignores the exit code, so a run that
# wrote every expected line and then crashed, or reported a failure, would pass.
#   cmake -DPATTERN=<regex> -P run_and_match.cmake -- <command> [args...]
# The output is echoed as it comes, so --output-on-failure shows what the command wrote.
if(NOT DEFINED PATTERN)
  message(FATAL_ERROR "run_and_match.cmake: give the pattern the output must match as -DPATTERN=<regex>")
endif()

set(command "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "run_and_match.cmake: name the command to run after --")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE output
                ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)

set(problems "")
if(NOT exit_code STREQUAL "0")
  string(APPEND problems "\n  it exited with ${exit_code}, not 0")
endif()
if(NOT output MATCHES "${PATTERN}")
  string(APPEND problems "\n  its output does not match ${PATTERN}")
endif()
if(problems)
  list(JOIN command " " shown)
  message(FATAL_ERROR "${shown}:${problems}")
endif()

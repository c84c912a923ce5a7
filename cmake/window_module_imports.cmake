# Writes the linker's dynamic list of the executable: every symbol the window module names (those it
# calls in the executable, and those it defines too, such as the template code and type information
# both hold, so the executable's copy is the one both use). The executable exports these alone, not
# its every symbol: a smaller symbol table to search as each library is bound at start.
# MODULE is the module's file, NM the nm to read it with, OUT the list to write.
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${NM} -D -P ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read the window module ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(list "{\n")
foreach(line ${lines})
  string(REGEX MATCH "^[^ ]+" name "${line}")
  # Versioned names belong to the system's libraries (name@VERSION), never to the executable.
  if(name AND NOT name MATCHES "@")
    string(APPEND list "  \"${name}\";\n")
  endif()
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUT}.new "${list}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)

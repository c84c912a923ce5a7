# Every folder of src/ includes only what its ring may see: the headers of its own folders and of
# the rings below it (as "folder/x.h"), the standard library and system headers, and the outside
# libraries its ring is allowed (the THIRD_PARTY of its br_ring). Anything else (an include that
# points up or sideways, a game folder naming a library, a header named without its folder) is
# reported with its file and line, as is a folder of src/ that no ring names.
# RULES is the file CMake writes at configure time (ring_rules.cmake in the build folder).
cmake_policy(VERSION 3.25)
include(${RULES})
set(problems "")

# Outside libraries the project uses or could: an angle include matching this and not its ring's
# THIRD_PARTY is refused.
set(outside "^(SDL|sqlite3|btBullet|Bullet|LinearMath/|imgui|backends/imgui|GL/|epoxy/|nlohmann/|CLI/|gtest/|gmock/|benchmark/|tiny_gltf|stb_|stb/|simdjson|glm/|libnotify/|glib|gio/|gdk|gtk|dbus/|X11/|pulse/|vulkan/|AL/)")

# br_folder_of(PATH OUT): the longest folder of the rules that holds PATH (relative to src/), or "".
function(br_folder_of path out)
  set(folder "")
  foreach(candidate ${BR_RING_FOLDERS})
    string(LENGTH "${candidate}" length)
    string(LENGTH "${folder}" best)
    string(FIND "${path}" "${candidate}/" at)
    if(at EQUAL 0 AND length GREATER best)
      set(folder ${candidate})
    endif()
  endforeach()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(file ${files})
  file(RELATIVE_PATH relative ${SOURCE_DIR}/src ${file})
  br_folder_of("${relative}" folder)
  if(NOT folder)
    string(APPEND problems "src/${relative}: lies in no folder that a br_ring names\n")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER ${folder} id)
  set(sees ${BR_SEES_${id}})
  list(JOIN sees ", " shown)
  set(third_party "${BR_THIRD_PARTY_${id}}")
  set(ring ${BR_RING_OF_${id}})

  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    if(line MATCHES "\"")
      if(NOT header MATCHES "/")
        string(APPEND problems "src/${relative}: includes \"${header}\"; name our headers by folder (\"${folder}/x.h\")\n")
      else()
        br_folder_of("${header}" header_folder)
        if(NOT header_folder)
          string(APPEND problems "src/${relative}: includes ${header}, which lies in no folder of src/\n")
        elseif(NOT header_folder IN_LIST sees)
          string(APPEND problems "src/${relative}: includes ${header}; ${ring} may include only ${shown}\n")
        endif()
      endif()
    elseif(header MATCHES "${outside}")
      if(third_party STREQUAL "" OR NOT header MATCHES "${third_party}")
        string(APPEND problems "src/${relative}: includes the library header <${header}>, which ${ring} may not use\n")
      endif()
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()

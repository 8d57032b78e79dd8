# Checks that every source file includes only headers of the modules its own module may use.
#   cmake -DSOURCE_DIR=<tree> -DTABLE=<file> -P check-includes.cmake
# TABLE has one line per module: "<folder>: <folder> <folder> ...", the folders whose headers the
# module's files may include (its own among them). The build writes it from the modules' link
# lines (cmake/module_boundaries.cmake), so a module may include exactly what it links.
# A file belongs to the module of the longest folder that contains it; an included
# "engine/...", "game/..." or "app/..." header likewise. The JSON library stays where data is read:
# no header under engine/ includes it (not even its declarations), nor data_json.h, which joins it
# to DataValue; the few headers that are about reading data are allowed both. The game's files
# (scripts and their headers) include neither at all: they read and write fields through DataValue.
# Engine headers also keep class_builder.h out: a class is described in its .cpp.
# A header that speaks Box2D or SDL lives in an internal/ folder of its module, and only that
# module's files include it: nothing above a backend or the physics module sees their types.
cmake_minimum_required(VERSION 3.22)

set(json_headers_allowed engine/data/data_json.h engine/data/json_read.h engine/data/scene_expand.h engine/data/scene_library.h
    engine/anim/clip_loader.h)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(STRINGS "${TABLE}" table_lines)
set(folders "")
foreach(line IN LISTS table_lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([^:]+):(.*)$")
    message(FATAL_ERROR "${TABLE}: cannot read the line \"${line}\"")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" deps)
  separate_arguments(deps)
  list(APPEND folders "${folder}")
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set(allowed_${id} ${deps})
endforeach()

# The module folder of a path, or "" when no module holds it.
function(module_of path out)
  set(best "")
  string(LENGTH "" best_len)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${folder}/" AND len GREATER best_len)
      set(best "${folder}")
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(problems "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    module_of("${source}" own)
    if(NOT own STREQUAL folder)
      continue()  # a file of a module nested inside this folder; checked with that module
    endif()
    string(MAKE_C_IDENTIFIER "${own}" id)
    # One list item per line: characters that CMake lists treat specially are taken out first.
    file(READ "${SOURCE_DIR}/${source}" text)
    string(REGEX REPLACE "[][;\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"((engine|game|app)/[^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        module_of("${header}" theirs)
        if(theirs STREQUAL "")
          list(APPEND problems "${source}:${n}: includes ${header}, which belongs to no module")
        elseif(header MATCHES "/internal/" AND NOT theirs STREQUAL own)
          list(APPEND problems "${source}:${n}: includes ${header}, which is internal to ${theirs}")
        elseif(NOT theirs IN_LIST allowed_${id})
          list(APPEND problems "${source}:${n}: includes ${header}, but ${own} does not link ${theirs}")
        elseif(header STREQUAL "engine/data/class_builder.h" AND source MATCHES "^engine/.*\\.h$")
          list(APPEND problems
               "${source}:${n}: a header includes ${header} (declare template <class T> class ClassBuilder instead, and describe the class in its .cpp)")
        elseif(header STREQUAL "engine/data/data_json.h" AND source MATCHES "^game/")
          list(APPEND problems
               "${source}:${n}: a game file includes ${header}, and with it the JSON library (read and write fields through DataValue)")
        elseif(header STREQUAL "engine/data/data_json.h" AND source MATCHES "^engine/.*\\.h$"
               AND NOT source IN_LIST json_headers_allowed)
          list(APPEND problems
               "${source}:${n}: a header includes ${header}, and with it the JSON library (include it in the .cpp)")
        endif()
      elseif(source MATCHES "^engine/.*\\.h$" AND NOT source MATCHES "/internal/"
             AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<((box2d/|SDL)[^>]*)>")
        list(APPEND problems
             "${source}:${n}: a header outside internal/ includes <${CMAKE_MATCH_1}> (move it to its module's internal/ folder)")
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(nlohmann/[^>]+)>")
        set(header "${CMAKE_MATCH_1}")
        if(source MATCHES "^game/")
          list(APPEND problems
               "${source}:${n}: a game file includes <${header}> (read and write fields through DataValue, engine/data/data_value.h)")
        elseif(source MATCHES "^engine/.*\\.h$" AND NOT source IN_LIST json_headers_allowed)
          list(APPEND problems
               "${source}:${n}: a header includes <${header}> (speak DataValue in the header, read and write JSON in the .cpp through engine/data/data_json.h)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n" text)
  message(NOTICE "${text}")  # one unwrapped line each, so an editor can jump to it
  message(FATAL_ERROR "${count} include(s) cross a module boundary")
endif()
list(LENGTH folders module_count)
message(STATUS "includes keep to the module boundaries (${module_count} modules)")

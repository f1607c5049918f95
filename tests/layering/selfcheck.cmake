# Runs check_layering.cmake over the small tree in fixture/ and checks that
# it reports exactly the faults planted there: upward includes with their
# file and line (from a source, from a public header, to a public header
# given its area by a glob, and from identity up to the node queries),
# back-end includes of library code, an include it cannot resolve, an area
# without a layer, an allow-list line whose include is gone, and the header
# table's faults (a header no line names, one two lines name, a line that
# names no header); and that it lets the same-layer, downward, bottom-layer
# and allowed includes pass.
#
#   cmake -P selfcheck.cmake
cmake_minimum_required(VERSION 3.20)

set(here "${CMAKE_CURRENT_LIST_DIR}")
set(tree "${here}/fixture")
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${tree}" "-DALLOW_LISTS=${tree}/allowed-edges.txt"
          "-DHEADER_AREAS=${tree}/header-areas.txt"
          "-DLIBRARY_INCLUDE_DIRS=src|include" "-DBACKEND_INCLUDE_DIRS=include|backend"
          -P "${here}/check_layering.cmake"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)

set(failures)
if(rc EQUAL 0)
  list(APPEND failures "the check passed a tree with planted faults")
endif()

set(expected
  "src/entities/Upward.cpp:3: includes src/queries/Lister.h: queries, a higher layer than entities"
  "src/entities/Upward.cpp:6: #include \"Missing.h\" is found in none of its include directories"
  "backend/Store.cpp:2: includes src/entities/Local.h: a library source"
  "backend/Store.cpp:3: includes include/AppMgr/Widget.h: a public header of identity"
  "src/reports/Summary.cpp:1: includes src/entities/Local.h: an include by src/reports/, an area with no layer"
  "allowed-edges.txt:3: allowed edge no longer matches any upward include"
  "include/AppMgr/Records.h:1: includes include/AppMgr/Widget.h: identity, a higher layer than base"
  "src/foundation/Uses.cpp:1: includes include/AppMgr/parts/Part.h: entities, a higher layer than foundation"
  "src/identity/Widget.cpp:3: includes src/nodequeries/Walk.h: nodequeries, a higher layer than identity"
  "include/AppMgr/Orphan.h: a public header with no area"
  "include/AppMgr/Widget.h: given an area by header-areas.txt:4 and header-areas.txt:5"
  "header-areas.txt:7: Gone.h names no header under include/AppMgr/"
  "12 error(s)")
foreach(text IN LISTS expected)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    list(APPEND failures "missing: ${text}")
  endif()
endforeach()

# Includes that must pass: same area, a bottom-layer header, a listed edge,
# downward includes (the node queries over identity, queries and entities),
# agents and facades as one layer, the back end's include of a bottom-layer
# header, and includes of a header with no area (reported once, above).
set(unexpected
  "Upward.cpp:2:" "Upward.cpp:4:" "Upward.cpp:5:" "Upward.cpp:7:" "Widget.cpp:1:" "Widget.cpp:2:"
  "Walk.h:1:" "Walk.h:2:" "Walk.h:3:" "Store.cpp:1:" "Facade.h:" "Family.h:" "allowed-edges.txt:2:" "parts/Part.h: given"
  "Records.h: given" "header-areas.txt:3:" "header-areas.txt:6:")
foreach(text IN LISTS unexpected)
  string(FIND "${out}" "${text}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "reported although allowed: ${text}")
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "layering self-check failed:\n  ${failures}\nOutput of the check:\n${out}")
endif()
message("layering self-check: every planted fault reported, nothing else")

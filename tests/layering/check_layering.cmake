# Keeps the layering of the library: every quoted #include of every file
# under src/, backend/ and include/AppMgr/ is resolved to the file it names,
# and so to an area; an include of a higher layer is an error unless its
# edge is listed, with its reason, in the allow-list.
#
#   cmake -DSOURCE_DIR=<tree> [-DALLOW_LISTS=<file>|<file>...] [-DHEADER_AREAS=<file>]
#         [-DLIBRARY_INCLUDE_DIRS=<dir>|<dir>...] [-DBACKEND_INCLUDE_DIRS=...]
#         -P check_layering.cmake
#
# The build passes the include directories its targets really use; run by
# hand, the defaults below are the same ones. Relative directories are taken
# from SOURCE_DIR.
#
# Layers, lowest first; an area may include its own layer and those below:
#   0  base (records, status codes, the back-end slot tables and interface
#      classes), names, properties, foundation
#   1  entities
#   2  globals, components
#   3  services
#   4  queries (the derived queries run over the service road)
#   5  agents, facades (the agent families and the facades over them)
#   6  identity (its node factories build every family)
#   7  nodequeries (the queries that resolve application nodes and read the
#      families those nodes hold)
# platform/ is below everything. A file under src/<area>/ belongs to that
# area; a public header (include/AppMgr/...) to the area that the table
# header-areas.txt gives it, and a header the table does not know is an
# error. backend/, a separate library, may include its own files, the
# platform headers, and public headers of the bottom layer; nothing under
# src/.
#
# Allow-list lines read "<including file> -> <included file>: <reason>", both
# paths relative to the tree; a line that starts with '#' is a comment. A
# line whose edge no longer exists is an error too, so the list never keeps
# an exception that is gone.
cmake_minimum_required(VERSION 3.20)

set(layers
  base 0 names 0 properties 0 foundation 0
  entities 1
  globals 2 components 2
  services 3
  queries 4
  agents 5 facades 5
  identity 6
  nodequeries 7)
# As variables: layer_<area> holds its rank.
while(layers)
  list(POP_FRONT layers area rank)
  set(layer_${area} ${rank})
endwhile()
set(bottom_rank 0)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT DEFINED ALLOW_LISTS)
  set(ALLOW_LISTS "${CMAKE_CURRENT_LIST_DIR}/allowed-edges.txt")
endif()
if(NOT DEFINED HEADER_AREAS)
  set(HEADER_AREAS "${CMAKE_CURRENT_LIST_DIR}/header-areas.txt")
endif()
# The files whose includes are read, and the public headers the table covers.
set(source_suffixes "\\.(c|cc|cpp|cxx|h|hh|hpp|hxx|def|inc|ipp)$")
if(NOT DEFINED LIBRARY_INCLUDE_DIRS)
  set(LIBRARY_INCLUDE_DIRS "include|src|platform/include")
endif()
if(NOT DEFINED BACKEND_INCLUDE_DIRS)
  set(BACKEND_INCLUDE_DIRS "include|backend")
endif()

set(errors 0)
macro(report text)
  message("${text}")
  math(EXPR errors "${errors} + 1")
endmacro()

# The lines of a list file that say something (not blank, not a comment),
# each as "<line number>:<text>".
function(list_file_lines out path)
  file(STRINGS "${path}" raw)
  set(result)
  set(ln 0)
  foreach(line IN LISTS raw)
    math(EXPR ln "${ln} + 1")
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "" AND NOT line MATCHES "^#")
      list(APPEND result "${ln}:${line}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# "a|b|c" -> absolute directories.
function(include_dirs out spec)
  string(REPLACE "|" ";" dirs "${spec}")
  set(result)
  foreach(d IN LISTS dirs)
    if(d STREQUAL "")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${d}")
      set(d "${SOURCE_DIR}/${d}")
    endif()
    get_filename_component(d "${d}" ABSOLUTE)
    list(APPEND result "${d}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
include_dirs(library_dirs "${LIBRARY_INCLUDE_DIRS}")
include_dirs(backend_dirs "${BACKEND_INCLUDE_DIRS}")

# The area of every public header, from one table (HEADER_AREAS): lines
# "<path or glob>: <area>", the path relative to include/AppMgr/, a glob's
# '*' and '?' never crossing a '/'. Each header must match exactly one line
# and each line at least one header, so the table never lacks a header nor
# keeps one that is gone.
file(GLOB_RECURSE public_headers LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}/include/AppMgr"
  "${SOURCE_DIR}/include/AppMgr/*")
list(FILTER public_headers INCLUDE REGEX "${source_suffixes}")
list(SORT public_headers)
if(NOT EXISTS "${HEADER_AREAS}")
  report("${HEADER_AREAS}: table of header areas not found")
else()
  get_filename_component(table_name "${HEADER_AREAS}" NAME)
  list_file_lines(entries "${HEADER_AREAS}")
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^([0-9]+):(.*)$" entry "${entry}")
    set(ln ${CMAKE_MATCH_1})
    set(line "${CMAKE_MATCH_2}")
    if(NOT line MATCHES "^([^ :]+) *: *([a-z]+)$")
      report("${table_name}:${ln}: not \"<path or glob>: <area>\"")
      continue()
    endif()
    set(pattern "${CMAKE_MATCH_1}")
    set(area "${CMAKE_MATCH_2}")
    if(NOT DEFINED layer_${area})
      report("${table_name}:${ln}: ${area} is no area of check_layering.cmake")
      continue()
    endif()
    string(REPLACE "." "\\." regex "${pattern}")
    string(REPLACE "*" "[^/]*" regex "${regex}")
    string(REPLACE "?" "[^/]" regex "${regex}")
    set(matched FALSE)
    foreach(h IN LISTS public_headers)
      if(NOT h MATCHES "^${regex}$")
        continue()
      endif()
      set(matched TRUE)
      if(DEFINED header_line_${h})
        report("include/AppMgr/${h}: given an area by ${table_name}:${header_line_${h}} and ${table_name}:${ln}")
        continue()
      endif()
      set(header_line_${h} ${ln})
      set(header_area_${h} ${area})
    endforeach()
    if(NOT matched)
      report("${table_name}:${ln}: ${pattern} names no header under include/AppMgr/; remove the line")
    endif()
  endforeach()
  foreach(h IN LISTS public_headers)
    if(NOT DEFINED header_area_${h})
      report("include/AppMgr/${h}: a public header with no area; give it one in ${table_name}")
    endif()
  endforeach()
endif()

# Area of a file, by its path relative to the tree: a src/ area, the area
# the table gives a public header ("unknown" for one it does not know, which
# is reported above, once), "backend", "platform", or "outside".
function(area_of out rel)
  if(rel MATCHES "^src/([^/]+)/")
    set(area ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^include/AppMgr/(.+)$")
    set(area unknown)
    if(DEFINED header_area_${CMAKE_MATCH_1})
      set(area ${header_area_${CMAKE_MATCH_1}})
    endif()
  elseif(rel MATCHES "^backend/")
    set(area backend)
  elseif(rel MATCHES "^platform/")
    set(area platform)
  else()
    set(area outside)
  endif()
  set(${out} ${area} PARENT_SCOPE)
endfunction()

# Allow-list: each edge "from -> to" under a key (its hash); where_<key> is
# the line that lists it, used_<key> is set once an include matches it.
set(edges)
string(REPLACE "|" ";" ALLOW_LISTS "${ALLOW_LISTS}")
foreach(list_file IN LISTS ALLOW_LISTS)
  if(NOT EXISTS "${list_file}")
    report("${list_file}: allow-list not found")
    continue()
  endif()
  list_file_lines(entries "${list_file}")
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^([0-9]+):(.*)$" entry "${entry}")
    set(ln ${CMAKE_MATCH_1})
    set(line "${CMAKE_MATCH_2}")
    if(NOT line MATCHES "^([^ ]+) +-> +([^ :]+) *: *(.*)$" OR CMAKE_MATCH_3 STREQUAL "")
      report("${list_file}:${ln}: not \"<file> -> <file>: <reason>\"")
      continue()
    endif()
    set(edge "${CMAKE_MATCH_1} -> ${CMAKE_MATCH_2}")
    string(MD5 key "${edge}")
    if(DEFINED where_${key})
      report("${list_file}:${ln}: ${edge} listed twice (first at ${where_${key}})")
      continue()
    endif()
    set(where_${key} "${list_file}:${ln}")
    list(APPEND edges ${key})
  endforeach()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false
  "${SOURCE_DIR}/src/*" "${SOURCE_DIR}/backend/*" "${SOURCE_DIR}/include/AppMgr/*")
list(FILTER files INCLUDE REGEX "${source_suffixes}")
list(SORT files)
set(include_count 0)
foreach(file IN LISTS files)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
  area_of(from_area "${rel}")
  get_filename_component(here "${file}" DIRECTORY)
  if(from_area STREQUAL "backend")
    set(search "${here};${backend_dirs}")
  else()
    set(search "${here};${library_dirs}")
  endif()

  # One list element per line; characters that CMake lists treat specially
  # are replaced first (none of them can be part of an include we look at).
  file(READ "${file}" text)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(ln 0)
  foreach(line IN LISTS lines)
    math(EXPR ln "${ln} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR include_count "${include_count} + 1")
    set(target)
    foreach(dir IN LISTS search)
      if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
        get_filename_component(target "${dir}/${name}" ABSOLUTE)
        break()
      endif()
    endforeach()
    if(NOT target)
      report("${rel}:${ln}: #include \"${name}\" is found in none of its include directories")
      continue()
    endif()
    file(RELATIVE_PATH to "${SOURCE_DIR}" "${target}")
    if(to MATCHES "^\\.\\./")
      continue() # outside the tree: a system or third-party header
    endif()
    area_of(to_area "${to}")

    # Is the edge upward?
    set(why)
    if(to_area STREQUAL from_area OR to_area STREQUAL "platform" OR to_area STREQUAL "unknown"
       OR from_area STREQUAL "unknown")
    elseif(to_area STREQUAL "outside")
      set(why "a file outside the library's areas")
    elseif(from_area STREQUAL "backend")
      if(to MATCHES "^src/")
        set(why "a library source, which the back end never sees")
      elseif(NOT layer_${to_area} EQUAL bottom_rank)
        set(why "a public header of ${to_area}, above what the back end may use")
      endif()
    elseif(NOT DEFINED layer_${from_area})
      set(why "an include by src/${from_area}/, an area with no layer in check_layering.cmake")
    elseif(to_area STREQUAL "backend")
      set(why "a back-end file")
    elseif(NOT DEFINED layer_${to_area})
      set(why "src/${to_area}/, an area with no layer in check_layering.cmake")
    elseif(layer_${to_area} GREATER layer_${from_area})
      set(why "${to_area}, a higher layer than ${from_area}")
    endif()
    if(NOT why)
      continue()
    endif()
    string(MD5 key "${rel} -> ${to}")
    if(DEFINED where_${key})
      set(used_${key} TRUE)
    else()
      report("${rel}:${ln}: includes ${to}: ${why}")
    endif()
  endforeach()
endforeach()

foreach(key IN LISTS edges)
  if(NOT used_${key})
    report("${where_${key}}: allowed edge no longer matches any upward include; remove the line")
  endif()
endforeach()

list(LENGTH files file_count)
list(LENGTH edges edge_count)
if(errors GREATER 0)
  message(FATAL_ERROR "layering: ${errors} error(s) in ${file_count} files, ${include_count} includes")
endif()
message("layering: ${file_count} files, ${include_count} includes, ${edge_count} allowed edges: ok")

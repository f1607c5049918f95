# Keeps include/AppMgr/AgentFamilies.h in step with the node-class table
# (src/identity/NodeClasses.def): it must name, each in an #include line of
# its own, exactly the public headers that define a class of the table.
#
# Which header defines a class is read from the compiler's own view: every
# public header (include/AppMgr/*.h) is run through the preprocessor in one
# unit, and each class defined at the global scope is taken from the file
# its line markers give, so a class that a header writes through a macro
# counts as that header's too, and a class of the same name inside a
# namespace does not.
#
#   cmake -DCXX_COMPILER=<c++> [-DSOURCE_DIR=<tree>] [-DINCLUDE_DIRS=<dir>|<dir>]
#         [-DFAMILIES_HEADER=<file>] [-DNODE_CLASSES=<file>] [-DWORK_DIR=<dir>]
#         [-DPREPROCESSED=<file>] -P check_agent_families.cmake
#
# PREPROCESSED names the preprocessed unit of an earlier run to read again
# instead of running the compiler (the self-check's planted faults use it).
#
# Fails when a header that defines a class of the table is missing from the
# list, when the list names a header that does not exist or defines no class
# of the table, or when the table names a class that no public header defines.
cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT CXX_COMPILER AND NOT PREPROCESSED)
  message(FATAL_ERROR "CXX_COMPILER must name the C++ compiler")
endif()
if(NOT DEFINED INCLUDE_DIRS)
  set(INCLUDE_DIRS "${SOURCE_DIR}/include|${SOURCE_DIR}/platform/include")
endif()
if(NOT FAMILIES_HEADER)
  set(FAMILIES_HEADER "${SOURCE_DIR}/include/AppMgr/AgentFamilies.h")
endif()
if(NOT NODE_CLASSES)
  set(NODE_CLASSES "${SOURCE_DIR}/src/identity/NodeClasses.def")
endif()
if(NOT WORK_DIR)
  set(WORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/agent-families")
endif()
set(public_dir "${SOURCE_DIR}/include")
get_filename_component(list_name "${FAMILIES_HEADER}" NAME)

set(errors 0)
macro(report text)
  message("${text}")
  math(EXPR errors "${errors} + 1")
endmacro()

# ---------------------------------------------------------------- the table
# Class names of its rows: YK_NODE_CLASS(level, class, ...),
# YK_NODE_DEFAULT(level, class), YK_NODE_NESTED(level, code, class, ...).
file(READ "${NODE_CLASSES}" table)
string(REGEX REPLACE "//[^\n]*" "" table "${table}")
string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\n" table "${table}")
string(REGEX MATCHALL "YK_NODE_(CLASS|DEFAULT|NESTED)[ \t\n]*\\([^)]*\\)" rows "${table}")
set(table_classes)
foreach(row IN LISTS rows)
  string(REGEX MATCH "^YK_NODE_([A-Z]+)" kind "${row}")
  string(REGEX REPLACE "^[^(]*\\(([^)]*)\\)$" "\\1" args "${row}")
  string(REGEX REPLACE "[ \t\n]" "" args "${args}")
  string(REPLACE "," ";" args "${args}")
  if(kind STREQUAL "YK_NODE_NESTED")
    list(GET args 2 cls)
  else()
    list(GET args 1 cls)
  endif()
  if(NOT DEFINED in_table_${cls})
    set(in_table_${cls} TRUE)
    list(APPEND table_classes ${cls})
  endif()
endforeach()
if(NOT table_classes)
  message(FATAL_ERROR "no class rows found in ${NODE_CLASSES}")
endif()

# ---------------------------------------------------------------- where each class is defined
if(NOT PREPROCESSED)
  file(GLOB public_headers RELATIVE "${public_dir}" "${public_dir}/AppMgr/*.h")
  list(SORT public_headers)
  set(unit "// Every public header, for the agent-family check.\n")
  foreach(h IN LISTS public_headers)
    string(APPEND unit "#include \"${h}\"\n")
  endforeach()
  file(MAKE_DIRECTORY "${WORK_DIR}")
  file(WRITE "${WORK_DIR}/AllPublicHeaders.cpp" "${unit}")

  string(REPLACE "|" ";" include_flags "${INCLUDE_DIRS}")
  list(TRANSFORM include_flags PREPEND "-I")
  set(PREPROCESSED "${WORK_DIR}/AllPublicHeaders.i")
  execute_process(
    COMMAND "${CXX_COMPILER}" -std=c++17 -x c++ -E -w ${include_flags}
            "${WORK_DIR}/AllPublicHeaders.cpp" -o "${PREPROCESSED}"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the public headers do not preprocess together:\n${err}")
  endif()
endif()

# Line markers (# <line> "<file>" ...), class heads and braces, in the order
# the compiler wrote them: each head belongs to the file of the marker before
# it, and counts only at the global scope (not inside a namespace, a class or
# a function). Braces are counted in the tree's own headers only.
file(READ "${PREPROCESSED}" text)
set(name "[A-Za-z_][A-Za-z_0-9]*")
string(REGEX MATCHALL
  "\n# [0-9]+ \"[^\"\n]*\"|(class|struct)[ \t]+${name}[ \t]*(final[ \t]*)?[:{]|[{}]"
  tokens "\n${text}")
set(file "")
set(ours FALSE)
set(depth 0)
foreach(t IN LISTS tokens)
  if(t MATCHES "^\n# [0-9]+ \"([^\"]*)\"")
    set(file "${CMAKE_MATCH_1}")
    string(FIND "${file}" "${SOURCE_DIR}/" at)
    if(at EQUAL 0)
      set(ours TRUE)
    else()
      set(ours FALSE)
    endif()
  elseif(NOT ours)
    continue()
  elseif(t STREQUAL "{")
    math(EXPR depth "${depth} + 1")
  elseif(t STREQUAL "}")
    math(EXPR depth "${depth} - 1")
  else()
    string(REGEX MATCH "(class|struct)[ \t]+(${name})" head "${t}")
    set(cls "${CMAKE_MATCH_2}")
    if(depth EQUAL 0 AND DEFINED in_table_${cls} AND NOT DEFINED defined_in_${cls})
      get_filename_component(path "${file}" ABSOLUTE)
      file(RELATIVE_PATH rel "${public_dir}" "${path}")
      set(defined_in_${cls} "${rel}")
    endif()
    if(t MATCHES "{$")
      math(EXPR depth "${depth} + 1")
    endif()
  endif()
endforeach()

set(family_headers)
foreach(cls IN LISTS table_classes)
  if(NOT DEFINED defined_in_${cls})
    report("the node-class table names ${cls}, which no public header (include/AppMgr/*.h) defines")
    continue()
  endif()
  set(h "${defined_in_${cls}}")
  if(h MATCHES "^\\.\\./")
    report("${cls} of the node-class table is defined outside the public headers, in ${h}")
    continue()
  endif()
  if(NOT DEFINED classes_of_${h})
    list(APPEND family_headers "${h}")
  endif()
  list(APPEND classes_of_${h} ${cls})
endforeach()

# ---------------------------------------------------------------- the list
file(STRINGS "${FAMILIES_HEADER}" include_lines REGEX "^[ \t]*#[ \t]*include")
set(listed)
foreach(line IN LISTS include_lines)
  if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\"")
    report("${list_name}: \"${line}\" is not an include of a family header (#include \"AppMgr/<name>.h\")")
    continue()
  endif()
  set(h "${CMAKE_MATCH_1}")
  list(APPEND listed "${h}")
  if(NOT EXISTS "${public_dir}/${h}")
    report("${list_name} names ${h}, which does not exist")
  elseif(NOT DEFINED classes_of_${h})
    report("${list_name} names ${h}, which defines no class of the node-class table")
  endif()
endforeach()
foreach(h IN LISTS family_headers)
  if(NOT h IN_LIST listed)
    list(JOIN classes_of_${h} ", " names)
    report("${list_name} lacks ${h}, which defines ${names} of the node-class table")
  endif()
endforeach()

if(errors GREATER 0)
  message(FATAL_ERROR "${errors} error(s) in ${list_name}")
endif()
list(LENGTH family_headers n_headers)
list(LENGTH table_classes n_classes)
message(STATUS "${list_name} names the ${n_headers} headers that define the ${n_classes} classes of the node-class table")

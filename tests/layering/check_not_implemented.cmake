# Keeps the places where the library itself answers YK_NOT_IMPLEMENTED to
# the list in not-implemented.txt: every use of the status outside a comment
# in the sources under src/ is counted per file, and each file's count must
# be the one its line gives. A file with uses and no line, and a line whose
# count no longer matches, are both errors, so that neither a new answer
# nor a stale line goes unseen.
#
#   cmake -DSOURCE_DIR=<tree> [-DALLOW_LIST=<file>] -P check_not_implemented.cmake
#
# List lines read "<file>: <count>: <the operations that answer it>", the
# path relative to the tree; a line that starts with '#' is a comment.
cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT ALLOW_LIST)
  set(ALLOW_LIST "${CMAKE_CURRENT_LIST_DIR}/not-implemented.txt")
endif()

# The allowed counts, by file.
file(STRINGS "${ALLOW_LIST}" lines)
set(listed)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^([^:]+):[ \t]*([0-9]+):")
    message(SEND_ERROR "${ALLOW_LIST}: cannot read the line \"${line}\"")
    continue()
  endif()
  string(STRIP "${CMAKE_MATCH_1}" path)
  set(allowed_${path} ${CMAKE_MATCH_2})
  list(APPEND listed ${path})
endforeach()

# The uses, by file: the status named in code, not in a comment.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/src/*.def")
set(errors 0)
foreach(path IN LISTS sources)
  file(STRINGS "${SOURCE_DIR}/${path}" hits REGEX "YK_NOT_IMPLEMENTED")
  set(count 0)
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE "//.*$" "" code "${hit}")
    string(REGEX MATCHALL "YK_NOT_IMPLEMENTED" uses "${code}")
    list(LENGTH uses n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  if(DEFINED allowed_${path})
    if(NOT count EQUAL allowed_${path})
      message(SEND_ERROR "${path}: YK_NOT_IMPLEMENTED is used ${count} times, the list allows ${allowed_${path}}")
      math(EXPR errors "${errors} + 1")
    endif()
    list(REMOVE_ITEM listed ${path})
  elseif(count GREATER 0)
    message(SEND_ERROR "${path}: YK_NOT_IMPLEMENTED is used ${count} times and the file is not on the list")
    math(EXPR errors "${errors} + 1")
  endif()
endforeach()
foreach(path IN LISTS listed)
  message(SEND_ERROR "${path}: listed but not a source under src/")
  math(EXPR errors "${errors} + 1")
endforeach()
if(errors GREATER 0)
  message(FATAL_ERROR "${errors} places answer YK_NOT_IMPLEMENTED beyond the list")
endif()

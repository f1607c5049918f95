# Runs check_agent_families.cmake over planted faults: copies of the family
# list and of the node-class table, each with one fault, must fail with the
# message that names it; the unchanged copies must pass.
#
#   cmake -DCXX_COMPILER=<c++> -DWORK_DIR=<dir> [-DSOURCE_DIR=<tree>] -P selfcheck.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()
if(NOT WORK_DIR)
  set(WORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/agent-families-selfcheck")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(READ "${SOURCE_DIR}/include/AppMgr/AgentFamilies.h" list_text)
file(READ "${SOURCE_DIR}/src/identity/NodeClasses.def" table_text)

set(failures 0)
# check_case(<name> <list text> <table text> <expected message, or "" for a pass>)
# The first case runs the compiler; the others read its preprocessed unit.
set(preprocessed "")
function(check_case name list table expected)
  set(dir "${WORK_DIR}/${name}")
  file(WRITE "${dir}/AgentFamilies.h" "${list}")
  file(WRITE "${dir}/NodeClasses.def" "${table}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DCXX_COMPILER=${CXX_COMPILER}"
            "-DFAMILIES_HEADER=${dir}/AgentFamilies.h" "-DNODE_CLASSES=${dir}/NodeClasses.def"
            "-DWORK_DIR=${dir}/work" "-DPREPROCESSED=${preprocessed}"
            -P "${CMAKE_CURRENT_LIST_DIR}/check_agent_families.cmake"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ok TRUE)
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      set(ok FALSE)
    endif()
  else()
    string(FIND "${err}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(ok FALSE)
    endif()
  endif()
  if(NOT ok)
    message("${name}: expected ${expected}, got status ${rc}:\n${out}${err}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  endif()
endfunction()

# The tree as it is.
check_case(as_is "${list_text}" "${table_text}" "")
set(preprocessed "${WORK_DIR}/as_is/work/AllPublicHeaders.i")

# A family header left out: named with the classes it defines.
string(REPLACE "#include \"AppMgr/MailInstances.h\"\n" "" without_mail "${list_text}")
check_case(missing_header "${without_mail}" "${table_text}"
  "lacks AppMgr/MailInstances.h, which defines ")

# A header that is gone, and one that holds no family.
check_case(no_such_header "${list_text}#include \"AppMgr/NoSuchFamily.h\"\n" "${table_text}"
  "names AppMgr/NoSuchFamily.h, which does not exist")
check_case(not_a_family "${list_text}#include \"AppMgr/YKDate.h\"\n" "${table_text}"
  "names AppMgr/YKDate.h, which defines no class of the node-class table")

# A class defined only inside a namespace (the message class App::GoogleSubclient
# of SubclientMessages.h) is not the family class of that name.
string(REPLACE "#include \"AppMgr/CloudAppSubclients.h\"\n" "#include \"AppMgr/SubclientMessages.h\"\n"
  namespaced "${list_text}")
check_case(namespaced_class "${namespaced}" "${table_text}"
  "lacks AppMgr/CloudAppSubclients.h")

# A row of the table whose class no public header defines.
check_case(unknown_class "${list_text}" "${table_text}\nYK_NODE_CLASS(Subclient, NoSuchSubclient, Plain, 9999)\n"
  "the node-class table names NoSuchSubclient, which no public header")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} planted fault(s) not reported as expected")
endif()
message(STATUS "every planted fault was reported")

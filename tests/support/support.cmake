# Test libraries loaded through the real dynamic-loading road. Tests copy
# them into their temporary home directory under the back end's names.
set(TB_LIB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/support/testlibs)

# A back end: "getLibraryInterface" (adapters objects), the three hooks.
add_library(tb_backend SHARED ${TB_LIB_DIR}/TestBackendLib.cpp)
# A library without "getLibraryInterface".
add_library(tb_noentry SHARED ${TB_LIB_DIR}/NoEntryLib.cpp)
# The local-database layer; kept out of the library search path
# (testlibs/), tests that need it run with LD_LIBRARY_PATH set.
add_library(tb_lqsdb SHARED ${TB_LIB_DIR}/LQSDbLib.cpp)
set_target_properties(tb_lqsdb PROPERTIES OUTPUT_NAME YkLQSDb
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testlibs)
foreach(t tb_backend tb_noentry tb_lqsdb)
  target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/include)
  set_target_properties(${t} PROPERTIES NO_SONAME ON)
  target_link_libraries(${t} PRIVATE ${CMAKE_DL_LIBS})
endforeach()
add_dependencies(appmgr_test_support tb_backend tb_noentry tb_lqsdb)
# A network back end that hands requests on to the installed back end, with
# the pre-install entry.
add_library(tb_network SHARED ${TB_LIB_DIR}/NetworkBackendLib.cpp)
target_include_directories(tb_network PRIVATE ${CMAKE_SOURCE_DIR}/include)
set_target_properties(tb_network PROPERTIES NO_SONAME ON)
target_link_libraries(tb_network PRIVATE YKAppMgr)
add_dependencies(appmgr_test_support tb_network)

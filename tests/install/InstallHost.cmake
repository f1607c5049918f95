# Script run by the install_host test.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The installed headers, built into the host below against the installed
# tree: each alone in a unit of its own (every header brings what it needs),
# and all in one unit (no two headers declare one name apart).
file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/*.h)
list(SORT headers)
set(all_headers "// Every installed header, included together.\n")
set(n 0)
foreach(h ${headers})
  string(REGEX REPLACE "^Yk/" "" h ${h})  # platform headers are found by their bare names
  string(APPEND all_headers "#include \"${h}\"\n")
  file(WRITE ${WORK_DIR}/alone/Header${n}.cpp "#include \"${h}\"\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE ${WORK_DIR}/AllHeaders.cpp "${all_headers}")

# find_package(YKAppMgr) and YKAppMgr::YKAppMgr
run(${CMAKE_COMMAND} -S ${HOST_DIR} -B ${WORK_DIR}/host-cmake -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DALL_HEADERS_SOURCE=${WORK_DIR}/AllHeaders.cpp
    -DHEADER_ALONE_DIR=${WORK_DIR}/alone)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host-cmake)
run(${WORK_DIR}/host-cmake/appmgr_host)

# pkg-config
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs YKAppMgr
  RESULT_VARIABLE rc OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know YKAppMgr")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++17 ${HOST_DIR}/main.cpp -o ${WORK_DIR}/appmgr_host_pc ${flags})
run(${WORK_DIR}/appmgr_host_pc)

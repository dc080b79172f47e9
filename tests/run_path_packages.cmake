# Fails when the run preset (what scripts/run builds) needs a package that the run and
# build lists of scripts/install-deps do not install. Each package the tree asks CMake
# for is hidden in turn, then all of them at once, and the run preset is configured
# afresh; only the packages below may be needed.
# A script's policies are those of no version unless set: without this, GLOB_RECURSE
# follows symlinks, such as the Wine prefix's drive that points at /.
cmake_minimum_required(VERSION 3.25)
set(run_path_packages SDL2 PkgConfig PNG Threads)

# The tree's own folders only: build trees can be large.
file(GLOB top LIST_DIRECTORIES true ${SOURCE_DIR}/*)
file(GLOB_RECURSE cmake_files ${SOURCE_DIR}/cmake/*.cmake)
list(APPEND cmake_files ${SOURCE_DIR}/CMakeLists.txt)
foreach(dir ${top})
  cmake_path(GET dir FILENAME name)
  if(IS_DIRECTORY ${dir} AND NOT name MATCHES "^build")
    file(GLOB_RECURSE found ${dir}/CMakeLists.txt)
    list(APPEND cmake_files ${found})
  endif()
endforeach()
set(asked)
foreach(file ${cmake_files})
  file(STRINGS ${file} lines REGEX "find_package\\([A-Za-z0-9_]+")
  foreach(line ${lines})
    string(REGEX MATCH "find_package\\(([A-Za-z0-9_]+)" _ "${line}")
    list(APPEND asked ${CMAKE_MATCH_1})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES asked)
list(REMOVE_ITEM asked ${run_path_packages})
if(NOT asked)
  message(FATAL_ERROR "found no find_package call to check in ${SOURCE_DIR}")
endif()

function(configure_without label)
  set(hidden)
  foreach(package ${ARGN})
    list(APPEND hidden -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON)
  endforeach()
  set(dir ${WORK_DIR}/${label})
  file(REMOVE_RECURSE ${dir})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} --preset run -B ${dir} ${hidden}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE_RECURSE ${dir})
  if(NOT status EQUAL 0)
    message(SEND_ERROR "the run preset needs ${label}, which scripts/install-deps run build does not install:\n${err}")
  endif()
endfunction()

foreach(package ${asked})
  configure_without(${package} ${package})
endforeach()
configure_without(all-test-packages ${asked})
message(STATUS "the run preset configures without any of: ${asked}")

# Installs the web build in WEB_DIR into SITE, as the web zip holds it, or fails, saying
# what to run:  cmake -DWEB_DIR=build/web -DSITE=folder -P web_build_present.cmake
set(advice "run scripts/build-web")
if(NOT EXISTS ${WEB_DIR}/cmake_install.cmake)
  message(FATAL_ERROR "no web build in ${WEB_DIR}: ${advice}")
endif()
file(REMOVE_RECURSE ${SITE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${WEB_DIR} --prefix ${SITE}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the web build in ${WEB_DIR} is not complete (${errors}): ${advice}")
endif()

# The Windows zip: tovira/ with the programs (SDL2 and the C++ runtime linked in, so no
# DLL beside them), the shader files byte for byte, README.txt, and in licences/ the
# notices of what is linked in.
install(TARGETS tovira tovira-capture tovira-bench tovira-live RUNTIME DESTINATION tovira)
install(FILES ${tovira_shaders} DESTINATION tovira/src/shaders)
install(FILES ${tovira_readable_shader} DESTINATION tovira/src/shaders/readable)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION tovira)

# The libraries' notices: SDL2's, libpng's and Dear ImGui's from the sources
# scripts/windows-deps built them from, zlib's and winpthreads' (the mingw-w64 runtime's) from Debian's packages.
get_filename_component(deps_sources ${TOVIRA_WINDOWS_PREFIX}/../src ABSOLUTE)
set(notices ${PROJECT_BINARY_DIR}/packaging/licences)

function(source_dir package out)
  file(GLOB found LIST_DIRECTORIES true ${deps_sources}/${package}/*)
  list(SORT found)
  foreach(path ${found})
    if(IS_DIRECTORY ${path})
      set(${out} ${path} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no source of ${package} in ${deps_sources}: run scripts/windows-deps")
endfunction()

# notice(NAME FILE...): the files, joined, as licences/NAME.txt.
function(notice name)
  set(text "")
  foreach(path ${ARGN})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${path} is missing (scripts/windows-deps and scripts/install-deps windows-build bring it)")
    endif()
    file(READ ${path} part)
    string(APPEND text "${part}")
  endforeach()
  file(WRITE ${notices}/${name}.txt "${text}")
  install(FILES ${notices}/${name}.txt DESTINATION tovira/licences)
endfunction()

source_dir(libsdl2 sdl)
source_dir(libpng1.6 png)
source_dir(imgui imgui)
notice(SDL2 ${sdl}/LICENSE.txt ${sdl}/debian/copyright)
notice(libpng ${png}/LICENSE ${png}/debian/copyright)
notice(imgui ${imgui}/LICENSE.txt ${imgui}/debian/copyright)
notice(zlib /usr/share/doc/libz-mingw-w64-dev/copyright)
notice(winpthreads /usr/share/doc/mingw-w64-x86-64-dev/copyright)
notice(tovira ${tovira_copyright})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tovira-${PROJECT_VERSION}-windows-x64)
# The zip holds tovira/ itself, as it always has.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)

# The packages: what each target's tree installs (install_linux, install_windows,
# install_web) and how CPack names and packs it. scripts/package runs cpack on each tree.
set(CPACK_PACKAGE_NAME tovira)
set(CPACK_PACKAGE_VENDOR Darnek)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time ray-marching demo of falling bread loaves")
# Lines as the .deb's description shows them.
set(CPACK_PACKAGE_DESCRIPTION "\
For about 105 seconds twenty bread loaves tumble as they fall and sink
through an endless floor ruled with a magenta and cyan grid, beside grey
hills, under a blue sky with two cloud layers and a striped sun. Every
pixel is computed on the GPU by one GLSL 3.30 fragment shader, so it needs
OpenGL 3.3.
.
tovira-capture renders the run to PNG frames or a YUV4MPEG2 stream,
tovira-bench times its frames, and tovira-live, the makers' player, plays
it from a folder's shader files and rebuilds them on every save.")
set(CPACK_VERBATIM_VARIABLES ON)
# Folders as files are: readable by all, whatever the packer's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(tovira_shaders ${PROJECT_SOURCE_DIR}/src/shaders/vertex.glsl ${PROJECT_SOURCE_DIR}/src/shaders/fragment.glsl)
# The scene in its plain, slow form, for makers to try a change in before porting it.
set(tovira_readable_shader ${PROJECT_SOURCE_DIR}/src/shaders/readable/fragment.glsl)
set(tovira_copyright ${PROJECT_SOURCE_DIR}/packaging/copyright)

if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/install_web.cmake)
elseif(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/install_windows.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/install_linux.cmake)
endif()
include(CPack)

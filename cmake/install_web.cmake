# The web zip: the static site, ready for any static host (index.html, the program, the
# poster, src/shaders for R), a read-me on serving it, and the notices.
get_target_property(poster tovira_poster TOVIRA_POSTER)
install(FILES ${PROJECT_BINARY_DIR}/index.html $<TARGET_FILE:tovira> $<TARGET_FILE_DIR:tovira>/tovira.wasm ${poster}
        DESTINATION .)
install(FILES ${tovira_shaders} DESTINATION src/shaders)
install(FILES ${tovira_readable_shader} DESTINATION src/shaders/readable)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/web/README.txt DESTINATION .)
install(FILES ${tovira_copyright} DESTINATION licences RENAME tovira.txt)
# tovira.js and tovira.wasm hold emscripten's runtime and system libraries.
find_file(TOVIRA_EMSCRIPTEN_NOTICE copyright PATHS /usr/share/doc/emscripten NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
install(FILES ${TOVIRA_EMSCRIPTEN_NOTICE} DESTINATION licences RENAME emscripten.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tovira-${PROJECT_VERSION}-web)

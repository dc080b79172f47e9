# The Linux tarball and .deb. The default install, which the tarball packs, is a folder
# that runs where it is unpacked: the programs beside src/shaders, so R finds the shaders
# as it does from the repository root; there is no RPATH to carry. The .deb's tree
# (component deb) is laid out for /usr.
set(tools tovira-capture tovira-bench)
# The makers' player, where Dear ImGui was found (tools/CMakeLists.txt).
if(TARGET tovira-live)
  list(APPEND tools tovira-live)
endif()
set(programs tovira ${tools})
set(linux ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS ${programs} RUNTIME DESTINATION . COMPONENT portable)
install(FILES ${tovira_shaders} DESTINATION src/shaders COMPONENT portable)
install(FILES ${tovira_readable_shader} DESTINATION src/shaders/readable COMPONENT portable)
install(FILES ${linux}/README.txt DESTINATION . COMPONENT portable)
install(FILES ${tovira_copyright} DESTINATION licences RENAME tovira.txt COMPONENT portable)
# tovira-live has Debian's static Dear ImGui linked in: its notice goes with it.
if(TARGET tovira-live)
  install(FILES /usr/share/doc/libimgui-dev/copyright DESTINATION licences RENAME imgui.txt COMPONENT portable)
endif()

set(TOVIRA_MAINTAINER "Tovira maintainers <maintainers@tovira.invalid>" CACHE STRING
    "The .deb's maintainer, as name <address>")
set(debian ${PROJECT_BINARY_DIR}/packaging/debian)
# Compressed when the tree is built, without a name or time, so the same text gives the
# same bytes: the changelog and the manual pages, the demo's written by hand, the tools'
# made from their --help, so the two cannot drift.
configure_file(${linux}/changelog.in ${debian}/changelog @ONLY)
configure_file(${linux}/tovira.1.in ${debian}/tovira.1 @ONLY)
set(compressed "")
foreach(text changelog tovira.1)
  add_custom_command(OUTPUT ${debian}/${text}.gz
                     COMMAND gzip -9nkf ${debian}/${text}
                     DEPENDS ${debian}/${text}
                     VERBATIM)
  list(APPEND compressed ${debian}/${text}.gz)
endforeach()
set(man_pages ${debian}/tovira.1.gz)
foreach(tool ${tools})
  add_custom_command(
    OUTPUT ${debian}/${tool}.1.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${tool}> -DNAME=${tool} -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${debian}/${tool}.1 -P ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
    COMMAND gzip -9nf ${debian}/${tool}.1
    DEPENDS ${tool} ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
    COMMENT "Writing the manual page of ${tool}"
    VERBATIM)
  list(APPEND man_pages ${debian}/${tool}.1.gz)
  list(APPEND compressed ${debian}/${tool}.1.gz)
endforeach()
add_custom_target(tovira_debian_texts ALL DEPENDS ${compressed})

# The .deb's tree, laid out for /usr (the packaging prefix) by the GNU directory names.
include(GNUInstallDirs)
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${tovira_shaders} DESTINATION ${CMAKE_INSTALL_DATADIR}/tovira/src/shaders COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${tovira_readable_shader} DESTINATION ${CMAKE_INSTALL_DATADIR}/tovira/src/shaders/readable
        COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${linux}/README.txt ${tovira_copyright} ${debian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${linux}/tovira.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${linux}/tovira.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGE_FILE_NAME tovira-${PROJECT_VERSION}-linux-x86_64)
set(CPACK_STRIP_FILES ON)
# The archives pack the default component; cpack_generator.cmake gives the .deb its own.
set(CPACK_INSTALL_CMAKE_PROJECTS ${PROJECT_BINARY_DIR} tovira portable /)
set(CPACK_TOVIRA_DEB_PROJECTS ${PROJECT_BINARY_DIR} tovira deb /)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generator.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TOVIRA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GL and EGL libraries when it makes a window or context, so no link names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Cross-builds for 64-bit Windows with Debian's mingw-w64 (POSIX thread model, for std::thread).
# TOVIRA_WINDOWS_PREFIX names the prefix the Windows libraries were installed into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${triple}-strip CACHE FILEPATH "")

if(NOT TOVIRA_WINDOWS_PREFIX)
  set(TOVIRA_WINDOWS_PREFIX "$ENV{TOVIRA_WINDOWS_PREFIX}")
endif()
if(NOT TOVIRA_WINDOWS_PREFIX)
  get_filename_component(TOVIRA_WINDOWS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix" ABSOLUTE)
endif()
# try_compile projects get a fresh cache: hand them the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVIRA_WINDOWS_PREFIX)

# Our prefix first, then the toolchain's own sysroot; never the host's /usr.
set(CMAKE_FIND_ROOT_PATH "${TOVIRA_WINDOWS_PREFIX}" /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH "${TOVIRA_WINDOWS_PREFIX}")
# The sysroot has zlib both ways; take the archive, not the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# pkg-config sees the prefix's .pc files only, with paths rebased into it.
set(ENV{PKG_CONFIG_LIBDIR} "${TOVIRA_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# No MinGW DLL beside the programs: libgcc, libstdc++ and winpthreads are linked in.
set(static_runtime "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
# A zero link time in the headers, so the same sources link to the same bytes.
set(link_flags "${static_runtime} -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")

# Tests run under Wine; Debian's wine wrapper prints a hint on every run, so call wine64 itself.
find_program(TOVIRA_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(TOVIRA_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TOVIRA_WINE64}")
endif()

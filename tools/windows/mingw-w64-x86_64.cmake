# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads:
# std::thread and Qt need them).
#
# FIXORA_WINDOWS_DEPS names the folder tools/windows/deps.sh built Qt, SQLite
# and GoogleTest into, FIXORA_WINDOWS_CONNECTOR_C the one it built Connector/C
# into; they come from the cache or the environment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

if(NOT FIXORA_WINDOWS_DEPS AND DEFINED ENV{FIXORA_WINDOWS_DEPS})
  set(FIXORA_WINDOWS_DEPS "$ENV{FIXORA_WINDOWS_DEPS}")
endif()
set(FIXORA_WINDOWS_DEPS "${FIXORA_WINDOWS_DEPS}" CACHE PATH "Cross-built Windows dependencies")
if(NOT FIXORA_WINDOWS_CONNECTOR_C AND DEFINED ENV{FIXORA_WINDOWS_CONNECTOR_C})
  set(FIXORA_WINDOWS_CONNECTOR_C "$ENV{FIXORA_WINDOWS_CONNECTOR_C}")
endif()
set(FIXORA_WINDOWS_CONNECTOR_C "${FIXORA_WINDOWS_CONNECTOR_C}" CACHE PATH "Cross-built Connector/C")
# try_compile projects get their own cache: hand the folders on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FIXORA_WINDOWS_DEPS FIXORA_WINDOWS_CONNECTOR_C)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
if(FIXORA_WINDOWS_DEPS)
  # Connector/C's folder first: the main folder of an older cache, or unpacked from a
  # kept archive, still holds a Connector/C of its own, built with plugins that must
  # not be used.
  set(ENV{PKG_CONFIG_LIBDIR} "${FIXORA_WINDOWS_DEPS}/lib/pkgconfig")
  if(FIXORA_WINDOWS_CONNECTOR_C)
    list(APPEND CMAKE_FIND_ROOT_PATH ${FIXORA_WINDOWS_CONNECTOR_C})
    set(ENV{PKG_CONFIG_LIBDIR} "${FIXORA_WINDOWS_CONNECTOR_C}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH ${FIXORA_WINDOWS_DEPS} ${FIXORA_WINDOWS_DEPS}/qt)
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/${mingw_triplet}/lib/pkgconfig")
endif()
# Keep the Linux host's .pc files out.
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's own Qt 6 gives the host tools (moc, uic, rcc) of the same version.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Host Qt for its build tools")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt's CMake packages")
endif()

# Test programs (CTest) and programs run during the build go through Wine.
if(FIXORA_WINDOWS_DEPS)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env "FIXORA_WINDOWS_DEPS=${FIXORA_WINDOWS_DEPS}"
    "FIXORA_WINDOWS_CONNECTOR_C=${FIXORA_WINDOWS_CONNECTOR_C}" ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()

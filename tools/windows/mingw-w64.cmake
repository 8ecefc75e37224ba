# CMake toolchain for a Windows build with Debian's MinGW-w64 compiler (the
# POSIX-thread flavour, which Qt needs for std::thread and friends), for
# 64-bit Windows or for 32-bit:
#
#   -DAMMETER_WINDOWS_TARGET=x86_64-w64-mingw32   64-bit (the default)
#   -DAMMETER_WINDOWS_TARGET=i686-w64-mingw32     32-bit
set(AMMETER_WINDOWS_TARGET x86_64-w64-mingw32 CACHE STRING
    "The MinGW-w64 target: x86_64-w64-mingw32 (64-bit Windows) or i686-w64-mingw32 (32-bit)")
set_property(CACHE AMMETER_WINDOWS_TARGET PROPERTY STRINGS x86_64-w64-mingw32 i686-w64-mingw32)
if(NOT AMMETER_WINDOWS_TARGET MATCHES "^(x86_64|i686)-w64-mingw32$")
  message(FATAL_ERROR "AMMETER_WINDOWS_TARGET=${AMMETER_WINDOWS_TARGET}: "
                      "the Windows build is for x86_64-w64-mingw32 or i686-w64-mingw32")
endif()
# The compiler checks of the configure build small projects of their own,
# which read this file again: they are handed the same target.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AMMETER_WINDOWS_TARGET)

set(CMAKE_SYSTEM_NAME Windows)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${AMMETER_WINDOWS_TARGET}")

set(CMAKE_C_COMPILER ${AMMETER_WINDOWS_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${AMMETER_WINDOWS_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${AMMETER_WINDOWS_TARGET}-windres)

# Libraries and headers come from the MinGW sysroot and from the prefixes
# AMMETER_WINDOWS_QT names (the Windows Qt); programs run on this machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${AMMETER_WINDOWS_TARGET})
if(AMMETER_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH "${AMMETER_WINDOWS_QT}")
  list(APPEND CMAKE_PREFIX_PATH "${AMMETER_WINDOWS_QT}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CMake toolchain for a 64-bit Windows build with Debian's MinGW-w64 compiler
# (the POSIX-thread flavour, which Qt needs for std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers come from the MinGW sysroot and from the prefixes
# AMMETER_WINDOWS_QT names (the Windows Qt); programs run on this machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(AMMETER_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH "${AMMETER_WINDOWS_QT}")
  list(APPEND CMAKE_PREFIX_PATH "${AMMETER_WINDOWS_QT}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

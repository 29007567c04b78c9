# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The -posix
# compilers: the default (win32 thread model) ones have no std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PRX448_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER /usr/bin/${PRX448_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${PRX448_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/${PRX448_MINGW}-windres)
set(CMAKE_AR /usr/bin/${PRX448_MINGW}-ar)
set(CMAKE_RANLIB /usr/bin/${PRX448_MINGW}-ranlib)
set(CMAKE_FIND_ROOT_PATH /usr/${PRX448_MINGW})
# Host programs (moc, uic, rcc) come from the build machine; libraries,
# headers and packages only from the Windows side.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

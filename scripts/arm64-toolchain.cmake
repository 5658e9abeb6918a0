# Cross-compiling for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, against the arm64
# libraries unpacked into MARLOVEK_ARM64_SYSROOT (scripts/test-arm64.sh makes it). Programs run
# under qemu-aarch64 (also for CTest's test discovery).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(MARLOVEK_ARM64_SYSROOT "" CACHE PATH "The arm64 libraries, unpacked from Debian's packages")
set(MARLOVEK_ARM64_CPU "max" CACHE STRING "qemu-aarch64's -cpu for programs run while building")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARLOVEK_ARM64_SYSROOT MARLOVEK_ARM64_CPU)

# Headers, libraries and CMake packages from the unpacked libraries; tools from the host.
set(CMAKE_FIND_ROOT_PATH ${MARLOVEK_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${MARLOVEK_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${MARLOVEK_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${MARLOVEK_ARM64_SYSROOT}/usr/share/pkgconfig")
set(arm64_libs ${MARLOVEK_ARM64_SYSROOT}/lib/aarch64-linux-gnu
               ${MARLOVEK_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu)
string(JOIN ",-rpath-link," rpath_link ${arm64_libs})
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${rpath_link}")

# The libraries' own loader and C library come from the same folder, so a program runs as on a
# Debian arm64 machine.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -cpu ${MARLOVEK_ARM64_CPU} -L ${MARLOVEK_ARM64_SYSROOT}
    -E LD_LIBRARY_PATH=/lib/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu)

# Included by the top-level list when cross-building for Windows.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(Threads REQUIRED)
# OpenGL's headers would pull in windows.h for these three; defined here, the
# window code's own names (HDC, RECT, WS_CHILD...) stay clear of it, and only
# the Win32 layer's files include windows.h.
add_compile_definitions("WINGDIAPI=__declspec(dllimport)" "APIENTRY=__stdcall" "CALLBACK=__stdcall" NOMINMAX
                        WIN32_LEAN_AND_MEAN)
# Only Windows' own DLLs at run time: the C and C++ runtimes and winpthread
# are linked in.
add_link_options(-static -static-libgcc -static-libstdc++)
add_library(zenthar_glu INTERFACE)
target_link_libraries(zenthar_glu INTERFACE glu32)
add_library(PkgConfig::GLU ALIAS zenthar_glu)

add_subdirectory(common)
add_subdirectory(platform/egl)
add_subdirectory(platform)
add_subdirectory(shell)
add_subdirectory(packaging/windows)
if(ZENTHAR_BUILD_TESTS)
  add_subdirectory(tests/windows)
  add_subdirectory(bench/windows)
endif()

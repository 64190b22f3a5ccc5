# The unit tests (WEFT_UNIT_TESTS, the same as on Linux) and those of the
# Windows platform layer, built for Windows to run under Wine
# (tools/check_windows.sh), with GoogleTest built from its sources by the
# same toolchain: Debian's googletest package ships them. The end-to-end
# tests stay a Linux program, which runs the Windows programs under Wine.
set(WEFT_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for Windows together with the unit tests")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${WEFT_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL)
# GoogleTest is not held to this project's warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

add_executable(weft_unit_tests
  ${WEFT_UNIT_TESTS}
  platform/platform_win32_test.cpp
  tests/expected_page.cpp
  tests/page_reader.cpp
  tests/workspace.cpp
  platform/programs_win32.rc
)
target_link_libraries(weft_unit_tests PRIVATE weft weft_tools gtest_main)

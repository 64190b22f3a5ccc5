# The Windows package: weft-VERSION-win64.zip in the build directory, built
# by the target `windows_zip` (`make windows`). It holds one folder of the
# same name with the programs of the build, WEFT_PROGRAMS (stripped: each is
# a whole program, its runtime linked in), the README and README-Windows.txt,
# both with the CR LF line ends of Windows:
#
#   weft-VERSION-win64/weftconv.exe
#   weft-VERSION-win64/wefttile.exe
#   weft-VERSION-win64/README.md
#   weft-VERSION-win64/README-Windows.txt
#
# The renderer needs Cairo, which has no mingw-w64 package: it is no part of
# the Windows build.

set(WEFT_WINDOWS_PACKAGE weft-${PROJECT_VERSION}-win64)
set(weft_texts ${CMAKE_BINARY_DIR}/windows-texts)
configure_file(README.md ${weft_texts}/README.md @ONLY NEWLINE_STYLE CRLF)
configure_file(docs/README-Windows.txt ${weft_texts}/README-Windows.txt @ONLY NEWLINE_STYLE CRLF)

set(weft_stage ${CMAKE_BINARY_DIR}/${WEFT_WINDOWS_PACKAGE})
set(weft_zip ${CMAKE_BINARY_DIR}/${WEFT_WINDOWS_PACKAGE}.zip)
set(weft_built)
set(weft_staged)
foreach(program IN LISTS WEFT_PROGRAMS)
  list(APPEND weft_built $<TARGET_FILE:${program}>)
  list(APPEND weft_staged ${weft_stage}/${program}.exe)
endforeach()
add_custom_command(OUTPUT ${weft_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${weft_stage} ${weft_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${weft_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${weft_built}
          ${weft_texts}/README.md ${weft_texts}/README-Windows.txt ${weft_stage}
  COMMAND ${CMAKE_STRIP} ${weft_staged}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${weft_zip} --format=zip ${WEFT_WINDOWS_PACKAGE}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${WEFT_PROGRAMS} ${weft_texts}/README.md ${weft_texts}/README-Windows.txt
  COMMENT "Packing ${WEFT_WINDOWS_PACKAGE}.zip")
add_custom_target(windows_zip DEPENDS ${weft_zip})

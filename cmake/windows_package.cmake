# The Windows package: weft-VERSION-win64.zip in the build directory, built
# by the target `windows_zip` (`make windows`). It holds one folder of the
# same name with the programs (stripped: each is a whole program, its
# runtime and libraries linked in), the font the renderer prints text in
# with its licence, the licences of the libraries linked in, the README and
# README-Windows.txt (both with the CR LF line ends of Windows):
#
#   weft-VERSION-win64/weftconv.exe, wefttile.exe, weftrender.exe
#   weft-VERSION-win64/LiberationMono-Regular.ttf    read by weftrender.exe
#   weft-VERSION-win64/LiberationMono-LICENSE.txt    (SIL Open Font License)
#   weft-VERSION-win64/README.md
#   weft-VERSION-win64/README-Windows.txt
#   weft-VERSION-win64/licenses/NAME.txt             each library linked in
#
# The font file and its licence come from Debian's fonts-liberation2, the
# libraries' licences from the third-party folder (tools/third_party.sh).

set(WEFT_WINDOWS_FONT /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf
    CACHE FILEPATH "The font weftrender.exe prints text in, shipped beside it")
set(WEFT_WINDOWS_FONT_LICENSE /usr/share/doc/fonts-liberation2/copyright
    CACHE FILEPATH "The licence of WEFT_WINDOWS_FONT")
foreach(file ${WEFT_WINDOWS_FONT} ${WEFT_WINDOWS_FONT_LICENSE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing (Debian package fonts-liberation2)")
  endif()
endforeach()

set(WEFT_WINDOWS_PACKAGE weft-${PROJECT_VERSION}-win64)
set(weft_texts ${CMAKE_BINARY_DIR}/windows-texts)
configure_file(README.md ${weft_texts}/README.md @ONLY NEWLINE_STYLE CRLF)
configure_file(docs/README-Windows.txt ${weft_texts}/README-Windows.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${WEFT_WINDOWS_FONT_LICENSE} ${weft_texts}/LiberationMono-LICENSE.txt
               COPYONLY)

# The licences of the libraries linked in, as the third-party folder keeps
# them (share/licenses/NAME/copyright), named by library.
set(weft_licenses)
file(GLOB weft_license_dirs LIST_DIRECTORIES true ${WEFT_THIRD_PARTY}/share/licenses/*)
foreach(dir ${weft_license_dirs})
  get_filename_component(library ${dir} NAME)
  configure_file(${dir}/copyright ${weft_texts}/licenses/${library}.txt COPYONLY)
  list(APPEND weft_licenses ${weft_texts}/licenses/${library}.txt)
endforeach()

set(weft_stage ${CMAKE_BINARY_DIR}/${WEFT_WINDOWS_PACKAGE})
set(weft_zip ${CMAKE_BINARY_DIR}/${WEFT_WINDOWS_PACKAGE}.zip)
set(weft_program_files)
set(weft_staged_programs)
foreach(program ${WEFT_PROGRAMS})
  list(APPEND weft_program_files $<TARGET_FILE:${program}>)
  list(APPEND weft_staged_programs ${weft_stage}/${program}.exe)
endforeach()
add_custom_command(OUTPUT ${weft_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${weft_stage} ${weft_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${weft_stage}/licenses
  COMMAND ${CMAKE_COMMAND} -E copy ${weft_program_files} ${WEFT_WINDOWS_FONT}
          ${weft_texts}/LiberationMono-LICENSE.txt ${weft_texts}/README.md
          ${weft_texts}/README-Windows.txt ${weft_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${weft_licenses} ${weft_stage}/licenses
  COMMAND ${CMAKE_STRIP} ${weft_staged_programs}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${weft_zip} --format=zip ${WEFT_WINDOWS_PACKAGE}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${WEFT_PROGRAMS} ${WEFT_WINDOWS_FONT} ${weft_texts}/README.md
          ${weft_texts}/README-Windows.txt ${weft_licenses}
  COMMENT "Packing ${WEFT_WINDOWS_PACKAGE}.zip")
add_custom_target(windows_zip DEPENDS ${weft_zip})

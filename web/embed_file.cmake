# Writes the bytes of a file as a C++ array, to build it into a program:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=kName -P embed_file.cmake
# defines `const unsigned char kNameData[]` and `const std::size_t
# kNameBytes`.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Made by embed_file.cmake from ${INPUT}.\n"
  "#include <cstddef>\n"
  "extern const unsigned char ${NAME}Data[] = {${bytes}};\n"
  "extern const std::size_t ${NAME}Bytes = ${size};\n")

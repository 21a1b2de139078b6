# Turns a text file into a C++ source holding it as one string constant.
file(READ ${IN} content)
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\n#include \"dbbuild/schema.h\"\nconst char* const kSchemaSql = R\"SQL(${content})SQL\";\n")

# Writes the two shader files into a C++ source as byte arrays, so nothing is
# converted on the way (line endings, encoding) and the lengths stay exact.
function(embed name path out_var)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  set(${out_var}
      "const char ${name}_bytes[] = {\n    ${bytes}'\\0'};\nconst std::string_view ${name}{${name}_bytes, ${size}};\n"
      PARENT_SCOPE)
endfunction()

embed(vertex ${VERTEX} vertex_text)
embed(fragment ${FRAGMENT} fragment_text)
file(WRITE ${OUTPUT}.tmp "// Generated from src/shaders at build time; do not edit.\n#include \"embedded_shaders.h\"\n\nnamespace tovira::shaders {\nnamespace {\n${vertex_text}${fragment_text}}\n\nstd::string_view vertex_text() { return vertex; }\nstd::string_view fragment_text() { return fragment; }\n\n} // namespace tovira::shaders\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})

// Our GLSL 3.30 core texts as GLSL ES 3.00, the language WebGL 2 takes.
#pragma once

#include <string>
#include <string_view>

namespace tovira {

// A first line "#version 330 core" becomes "#version 300 es", then highp float and
// int precision (the loaf sets use 20 bits; ES guarantees only 16 by default), then
// "#line 2" so that compile logs keep the original line numbers. A line that only
// redeclares `in vec4 gl_FragCoord;` (reserved in ES) is left empty. Line endings
// are kept. A text that does not open with a 3.30 version line comes back unchanged.
std::string to_glsl_es(std::string_view text);

} // namespace tovira

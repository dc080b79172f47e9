# Writes a tool's manual page from its --help, so the two cannot drift:
#   cmake -DPROGRAM=path -DNAME=tovira-capture -DVERSION=1.0.0 -DOUTPUT=file.1 -P man_page.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
# The text after the usage line, to the end of its first sentence or clause (a full stop
# or a semicolon before a space, so "fragment.glsl" does not end it), names the tool.
string(FIND "${help}" "\n" usage_end)
math(EXPR after_usage "${usage_end} + 1")
string(SUBSTRING "${help}" ${after_usage} -1 text)
string(REPLACE "\n" " " text "${text}")
string(FIND "${text} " ". " summary_end)
string(FIND "${text}" "; " clause_end)
if(clause_end GREATER_EQUAL 0 AND clause_end LESS summary_end)
  set(summary_end ${clause_end})
endif()
string(SUBSTRING "${text}" 0 ${summary_end} summary)
# Plain text for roff: a backslash as \e, a hyphen as a minus (options are typed so), and a
# line that starts with a dot or a quote kept from being a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REPLACE "\n." "\n\\&." help "${help}")
string(REPLACE "\n'" "\n\\&'" help "${help}")
string(TOUPPER ${NAME} title)
file(WRITE ${OUTPUT} ".TH ${title} 1 \"\" \"tovira ${VERSION}\" \"User Commands\"
.SH NAME
${NAME} \\- ${summary}
.SH DESCRIPTION
.nf
${help}.fi
.SH SEE ALSO
.BR tovira (1)
")

# Packs the Windows zip as scripts/package does (CPack, from this tree's install rules) and
# unpacks it into OUT, afresh:
#   cmake -DCPACK=cpack -DCONFIG=CPackConfig.cmake -DOUT=folder -P unpack_zip.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${OUT}/package OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB zip ${OUT}/package/*.zip)
if(NOT zip)
  message(FATAL_ERROR "cpack wrote no zip into ${OUT}/package")
endif()
file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${OUT})
file(REMOVE_RECURSE ${OUT}/package)

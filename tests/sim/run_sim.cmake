# Runs one golden sim script and compares its output with the .expected file next to it.
# Regenerate an expected file after an intended change of behaviour with:
#   build/homeguard sim --scenes scenes tests/sim/NAME.sim > tests/sim/NAME.expected
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
execute_process(COMMAND ${BIN} sim --scenes ${SCENES} ${SCRIPT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name}: sim exited with ${status}: ${err}")
endif()
file(READ ${dir}/${name}.expected expected)
if(NOT out STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${out}")
  message(FATAL_ERROR "${name}: output differs from ${name}.expected; got:\n${out}")
endif()

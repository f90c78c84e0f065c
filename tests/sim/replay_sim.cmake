# Records one golden sim script (sim --record) and plays the recording back
# (homeguard replay): the replay's trace must be the live run's byte for byte.
get_filename_component(name ${SCRIPT} NAME_WE)
set(dir ${CMAKE_CURRENT_BINARY_DIR}/replay-${name})
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${BIN} sim --scenes ${SCENES} --trace ${dir}/live.jsonl --record ${dir}/run.hgr ${SCRIPT}
  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name}: sim --record exited with ${status}: ${err}")
endif()
execute_process(COMMAND ${BIN} replay --scenes ${SCENES} --trace ${dir}/replay.jsonl ${dir}/run.hgr
  OUTPUT_VARIABLE summary ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name}: replay exited with ${status}: ${err}")
endif()
file(READ ${dir}/live.jsonl live)
file(READ ${dir}/replay.jsonl replayed)
if(NOT live STREQUAL replayed)
  message(FATAL_ERROR "${name}: the replay's trace differs from the live run's: compare ${dir}/live.jsonl and ${dir}/replay.jsonl")
endif()
if(live STREQUAL "")
  message(FATAL_ERROR "${name}: the live run traced nothing")
endif()

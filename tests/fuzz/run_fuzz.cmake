# One repeatable fuzz run under CTest: a fixed seed and a fixed number of inputs, starting
# from the committed seeds and an emptied scratch corpus, so a run passes or fails the same
# way on every machine, however busy.
#   cmake -DTARGET=<program> -DSEEDS=<dir> -DWORK=<dir> -DRUNS=<n> -DARTIFACTS=<prefix> -P run_fuzz.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${TARGET} -seed=1 -runs=${RUNS} -rss_limit_mb=2048 -timeout=120 -artifact_prefix=${ARTIFACTS}
          ${WORK} ${SEEDS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed (${status}); the input is kept under ${ARTIFACTS}")
endif()

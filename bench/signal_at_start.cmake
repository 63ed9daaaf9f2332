# How soon after its start VQ0.EXE answers SIGTERM with exit code 0.
# Run `cmake --build BUILD --target bench_signal_at_start`.
if(TARGET vq0)
  add_executable(signal_at_start_bench ${CMAKE_CURRENT_LIST_DIR}/signal_at_start_bench.c)
  add_custom_target(bench_signal_at_start
    COMMAND signal_at_start_bench $<TARGET_FILE:vq0> 20
    DEPENDS signal_at_start_bench vq0
    USES_TERMINAL
    VERBATIM)
endif()

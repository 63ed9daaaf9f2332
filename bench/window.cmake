# The window benchmark: a program waiting for a key in a real window under
# Xvfb. Run `cmake --build BUILD --target bench_window` for the demo; for
# another program run bench/window_bench.sh BUILD/bench/window_bench PROGRAM KEY.
find_package(X11)
if(X11_FOUND AND X11_Xtst_FOUND AND X11_Xext_FOUND)
  add_executable(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.c)
  target_link_libraries(window_bench PRIVATE X11::X11 X11::Xext X11::Xtst)
  if(TARGET rt_demo)
    add_custom_target(bench_window
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/window_bench.sh $<TARGET_FILE:window_bench> $<TARGET_FILE:rt_demo> a
      DEPENDS window_bench rt_demo
      USES_TERMINAL
      VERBATIM)
  endif()
else()
  message(STATUS "window_bench not built: X11 XTest development files missing (libxtst-dev)")
endif()

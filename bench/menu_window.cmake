# The menu program's window benchmark: VQ0.EXE waiting at its prompt in a
# real window under Xvfb (CPU while waiting, key to echo, peak memory) and
# its start to the fully drawn menu, beside a bare SDL2 program that shows
# the same picture. Run `cmake --build BUILD --target bench_menu_window`.
find_package(X11)
if(X11_FOUND AND TARGET vq0)
  set(MENU_WINDOW_BENCH_DIR ${CMAKE_CURRENT_LIST_DIR})
  add_executable(menu_start_bench ${MENU_WINDOW_BENCH_DIR}/menu_start_bench.c)
  target_link_libraries(menu_start_bench PRIVATE X11::X11)
  # Imported targets belong to the folder that found them: find SDL2 here too.
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  add_executable(bare_window ${MENU_WINDOW_BENCH_DIR}/bare_window.c)
  target_link_libraries(bare_window PRIVATE PkgConfig::SDL2)

  # window_bench comes from window.cmake, which may be read after this file.
  function(add_menu_window_bench)
    if(TARGET window_bench)
      add_custom_target(bench_menu_window
        COMMAND ${MENU_WINDOW_BENCH_DIR}/menu_window_bench.sh
                $<TARGET_FILE:window_bench> $<TARGET_FILE:menu_start_bench> $<TARGET_FILE:bare_window>
                $<TARGET_FILE:vq0> ${PROJECT_SOURCE_DIR}/data/MIRTOVAL/vq0.DAT
        DEPENDS window_bench menu_start_bench bare_window vq0
        USES_TERMINAL
        VERBATIM)
    endif()
  endfunction()
  cmake_language(DEFER CALL add_menu_window_bench)
endif()

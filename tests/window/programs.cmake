# Real-window tests of the built programs: VQ0.EXE with the real data file
# and the launcher, each test in a private Xvfb with its own copy of the
# programs' folder. Each test skips (exit code 77) where Xvfb, xdotool or
# ImageMagick are missing.
if(TARGET vq0 AND TARGET start_lessons)
  set(PROGRAM_WINDOW_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

  # Each is HEADLESS_COVERED (see set_window_test_properties): the menu, the
  # discussion and the program start and end are tested headless (menu_test,
  # discussion_test, program_test); the window, its keys, box and close
  # button by the runtime demo's window tests.
  # Arguments after SCRIPT follow the usual five.
  function(add_program_window_test name script)
    add_test(NAME window.${name}
             COMMAND ${PROGRAM_WINDOW_TEST_DIR}/${script}
                     $<TARGET_FILE:vq0> $<TARGET_FILE:start_lessons>
                     ${PROJECT_SOURCE_DIR}/data/MIRTOVAL/vq0.DAT $<TARGET_FILE:xclose> $<TARGET_FILE:xmaps> ${ARGN})
    set_window_test_properties(window.${name} HEADLESS_COVERED)
  endfunction()

  add_program_window_test(menu_screen menu_screen_test.sh)
  add_program_window_test(menu_lesson_start menu_lesson_start_test.sh)
  add_program_window_test(menu_discussion menu_discussion_test.sh)
  add_program_window_test(menu_close menu_close_test.sh)
  add_program_window_test(menu_data_pipe menu_data_pipe_test.sh)
  add_program_window_test(launcher_start launcher_start_test.sh)
  add_program_window_test(memory_limit memory_limit_test.sh)
  add_program_window_test(no_thread no_thread_test.sh)
  add_program_window_test(memory_bound_messages memory_bound_messages_test.sh)
  add_program_window_test(signal_end signal_end_test.sh)
  # The error box once on a bare X server, once where a window manager runs.
  foreach(desktop bare window-manager)
    desktop_suffix(${desktop} suffix)
    add_program_window_test(menu_missing_lesson${suffix} menu_missing_lesson_test.sh ${desktop})
    add_program_window_test(menu_box_repaint${suffix} menu_box_repaint_test.sh ${desktop})
    add_program_window_test(launcher_missing_menu${suffix} launcher_missing_menu_test.sh ${desktop})
  endforeach()

  # A library loaded before the program's own, that says how it handles the
  # end signals before main.
  add_library(early_signal_probe MODULE ${PROGRAM_WINDOW_TEST_DIR}/early_signal_probe.c)
  add_program_window_test(signal_at_start signal_at_start_test.sh $<TARGET_FILE:early_signal_probe>)
endif()

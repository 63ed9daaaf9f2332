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
  add_program_window_test(menu_missing_lesson menu_missing_lesson_test.sh)
  add_program_window_test(menu_discussion menu_discussion_test.sh)
  add_program_window_test(menu_close menu_close_test.sh)
  add_program_window_test(menu_data_pipe menu_data_pipe_test.sh)
  add_program_window_test(launcher_start launcher_start_test.sh)
  add_program_window_test(launcher_missing_menu launcher_missing_menu_test.sh)
  add_program_window_test(launcher_drawn_box launcher_drawn_box_test.sh)
  add_program_window_test(memory_limit memory_limit_test.sh)
  add_program_window_test(memory_bound_messages memory_bound_messages_test.sh)
  add_program_window_test(signal_end signal_end_test.sh)
  add_program_window_test(signal_end_drawn_box signal_end_test.sh built-in-fonts)
endif()

# Real-window tests: the runtime's demo program in an SDL window under a
# private Xvfb, driven with xdotool and photographed with ImageMagick.
# Each test skips (exit code 77) where Xvfb, xdotool or ImageMagick are missing.

set(WINDOW_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

add_executable(rt_demo ${WINDOW_TEST_DIR}/rt_demo.cpp)
target_link_libraries(rt_demo PRIVATE rt_window)

# A program whose main routine ends in a critical error.
add_executable(rt_critical ${WINDOW_TEST_DIR}/rt_critical.cpp)
target_link_libraries(rt_critical PRIVATE rt_window)

find_package(X11 REQUIRED)
add_executable(xclose ${WINDOW_TEST_DIR}/xclose.c)
target_link_libraries(xclose PRIVATE X11::X11)
add_executable(xmaps ${WINDOW_TEST_DIR}/xmaps.c)
target_link_libraries(xmaps PRIVATE X11::X11)

# The picture arithmetic of the window, the box it draws, its key mapping,
# the drivers it tries, its frame presenter, its sound and the sound
# libraries' messages live in rt_window.
# SDL, which rt_window loads at run time, is loaded only by the tests that
# call it (the sound's): a call of SDL in any other test ends it.
foreach(test_name window_picture_test drawn_box_test key_mapping_test video_drivers_test frame_presenter_test
                  sdl_sound_test sound_library_messages_test)
  if(TARGET ${test_name})
    target_link_libraries(${test_name} PRIVATE rt_window)
  endif()
endforeach()

# add_window_test(NAME SCRIPT [PROGRAM target] [ARGS args...]) runs
# SCRIPT PROGRAM XCLOSE [ARGS...]; PROGRAM is rt_demo unless given.
function(add_window_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 test "" "PROGRAM" "ARGS")
  if(NOT test_PROGRAM)
    set(test_PROGRAM rt_demo)
  endif()
  add_test(NAME window.${name}
           COMMAND ${WINDOW_TEST_DIR}/${script} $<TARGET_FILE:${test_PROGRAM}> $<TARGET_FILE:xclose> ${test_ARGS})
  set_window_test_properties(window.${name})
endfunction()

add_window_test(demo_screen demo_screen_test.sh)
add_window_test(resize resize_test.sh)
add_window_test(cursor cursor_test.sh)
add_window_test(late_draw late_draw_test.sh)
# The boxes once on a bare X server, once where a window manager runs.
foreach(desktop bare window-manager)
  desktop_suffix(${desktop} suffix)
  add_window_test(error_box${suffix} error_box_test.sh ARGS ${desktop})
  add_window_test(critical_error${suffix} critical_error_test.sh PROGRAM rt_critical ARGS ${desktop})
endforeach()
add_window_test(program_run program_run_test.sh)
add_window_test(close_stuck_program close_stuck_program_test.sh)
add_window_test(signal_end_demo signal_end_demo_test.sh)
add_window_test(box_placement box_placement_test.sh)
add_window_test(sound_messages sound_messages_test.sh)

add_test(NAME window.no_display COMMAND ${WINDOW_TEST_DIR}/no_display_test.sh $<TARGET_FILE:rt_demo>)
set_window_test_properties(window.no_display NO_DISPLAY)

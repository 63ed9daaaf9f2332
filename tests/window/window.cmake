# Real-window tests: the runtime's demo program in an SDL window under a
# private Xvfb, driven with xdotool and photographed with ImageMagick.
# Each test skips (exit code 77) where Xvfb, xdotool or ImageMagick are missing.

set(WINDOW_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

add_executable(rt_demo ${WINDOW_TEST_DIR}/rt_demo.cpp)
target_link_libraries(rt_demo PRIVATE rt_window)

find_package(X11 REQUIRED)
add_executable(xclose ${WINDOW_TEST_DIR}/xclose.c)
target_link_libraries(xclose PRIVATE X11::X11)

# The picture arithmetic of the window lives in rt_window.
if(TARGET window_picture_test)
  target_link_libraries(window_picture_test PRIVATE rt_window)
endif()

function(add_window_test name script)
  add_test(NAME window.${name}
           COMMAND ${WINDOW_TEST_DIR}/${script} $<TARGET_FILE:rt_demo> $<TARGET_FILE:xclose>)
  set_tests_properties(window.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90 LABELS window)
endfunction()

add_window_test(demo_screen demo_screen_test.sh)
add_window_test(resize resize_test.sh)
add_window_test(cursor cursor_test.sh)
add_window_test(error_box error_box_test.sh)
add_window_test(program_run program_run_test.sh)
add_window_test(close_stuck_program close_stuck_program_test.sh)

add_test(NAME window.no_display COMMAND ${WINDOW_TEST_DIR}/no_display_test.sh $<TARGET_FILE:rt_demo>)
set_tests_properties(window.no_display PROPERTIES TIMEOUT 60 LABELS window)

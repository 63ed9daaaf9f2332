# show_gif decoding and drawing a 640 x 350 picture against giflib's decoding
# of the same file.
find_package(benchmark REQUIRED)
find_library(GIF_LIBRARY NAMES gif REQUIRED)
add_executable(gif_bench ${CMAKE_CURRENT_LIST_DIR}/gif_bench.cpp)
target_include_directories(gif_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(gif_bench PRIVATE korvane benchmark::benchmark ${GIF_LIBRARY})

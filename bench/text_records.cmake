# Loading the text record table and looking records up.
find_package(benchmark REQUIRED)
add_executable(bench_text_records ${CMAKE_CURRENT_LIST_DIR}/text_records_bench.cpp)
target_link_libraries(bench_text_records PRIVATE korvane benchmark::benchmark)

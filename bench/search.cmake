# search benchmarks
add_executable(bench_search_rows ${CMAKE_CURRENT_SOURCE_DIR}/search_rows.cpp)
target_link_libraries(bench_search_rows PRIVATE brackora_support benchmark::benchmark)

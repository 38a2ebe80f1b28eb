# window benchmarks
add_executable(brackora_bench_window_filter ${CMAKE_CURRENT_SOURCE_DIR}/window_filter.cpp)
target_link_libraries(brackora_bench_window_filter PRIVATE brackora_browser benchmark::benchmark)

add_executable(brackora_bench_minimal_window ${CMAKE_CURRENT_SOURCE_DIR}/window_minimal.cpp)
target_link_libraries(brackora_bench_minimal_window PRIVATE brackora_config Qt6::Widgets)

add_executable(brackora_bench_window_startup ${CMAKE_CURRENT_SOURCE_DIR}/window_startup.cpp)
target_link_libraries(brackora_bench_window_startup PRIVATE brackora_config Qt6::Core benchmark::benchmark)
target_compile_definitions(brackora_bench_window_startup PRIVATE
    BRACKORA_BENCH_BROWSER="$<TARGET_FILE:brackora>"
    BRACKORA_BENCH_MINIMAL="$<TARGET_FILE:brackora_bench_minimal_window>")
add_dependencies(brackora_bench_window_startup brackora brackora_bench_minimal_window)

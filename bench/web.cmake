kdr_benchmark(bench_web web_fetch.cpp)
target_link_libraries(bench_web PRIVATE kdr_web kdr_siteserver Qt6::Core)

kdr_benchmark(bench_catalog catalog_bench.cpp)
target_link_libraries(bench_catalog PRIVATE kdr_catalog kdr_abbrev kdr_samples Qt6::Core)
set_target_properties(bench_catalog PROPERTIES AUTOMOC OFF)

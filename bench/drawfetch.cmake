find_package(Qt6 REQUIRED COMPONENTS Widgets)
kdr_benchmark(bench_drawfetch drawfetch_bench.cpp)
target_link_libraries(bench_drawfetch PRIVATE kdrhttp_window kdrhttp_core Qt6::Widgets)
set_target_properties(bench_drawfetch PROPERTIES AUTOMOC OFF)

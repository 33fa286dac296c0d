find_package(Qt6 REQUIRED COMPONENTS Gui)
kdr_benchmark(bench_richtext richtext_bench.cpp)
target_link_libraries(bench_richtext PRIVATE kdr_richtextview kdr_richtext Qt6::Gui)
set_target_properties(bench_richtext PROPERTIES AUTOMOC OFF)

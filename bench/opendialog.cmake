# The Open History File dialog on 1 000 histories: first complete paint against the catalogue load
# alone, and one typed letter of the incremental search.
kdr_benchmark(bench_opendialog opendialog_bench.cpp)
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(bench_opendialog PRIVATE kdredit_window kdredit_core kdr_catalog kdr_samples kdr_log Qt6::Test)
set_target_properties(bench_opendialog PROPERTIES AUTOMOC OFF)

find_package(Qt6 REQUIRED COMPONENTS Widgets)
kdr_benchmark(bench_downloader downloader_bench.cpp)
target_link_libraries(bench_downloader PRIVATE kdrhttp_core kdr_sitebuilder kdr_siteserver kdr_samples kdr_zip
  kdr_catalog kdr_prompt kdr_progress kdr_widgets_progress kdr_files kdr_history Qt6::Widgets)
set_target_properties(bench_downloader PROPERTIES AUTOMOC OFF)

# Editing in kdredit: one keystroke into the number pad against one into a QLineEdit, and undoing a
# range delete on a full-capacity history against the delete itself.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
kdr_benchmark(bench_editing editing_bench.cpp)
target_link_libraries(bench_editing PRIVATE kdredit_window kdredit_undo kdredit_core kdr_history Qt6::Widgets)

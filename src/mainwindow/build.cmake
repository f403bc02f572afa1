# The designer forms' generated headers (ui_mainwindow.h, ui_aboutapp.h) are
# visible to the tests, which check the forms on their own.
target_include_directories(tallyocore PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/tallyocore_autogen/include)

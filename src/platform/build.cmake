# Presentation keystrokes go through the X display's XTest extension.
target_link_libraries(tallyocore PUBLIC Xtst X11)

# The warnings every target of the project compiles with, under g++ and
# clang alike; errors when ZOV_WARNINGS_AS_ERRORS is on (the presets and CI
# turn it on, a packager's plain build leaves it off).
add_library(zov_warnings INTERFACE)
target_compile_options(zov_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${ZOV_WARNINGS_AS_ERRORS}>:-Werror>)

# Warnings are errors, under g++ and clang alike.
add_library(zov_warnings INTERFACE)
target_compile_options(zov_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)

# The warnings every target of the project is built with (errors with ZX_WERROR), for the native
# build and the web build alike.
add_library(zx_warnings INTERFACE)
target_compile_options(zx_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(ZX_WERROR)
  target_compile_options(zx_warnings INTERFACE -Werror)
endif()

# Warnings for the project's own targets: everything we write builds clean with these.
function(twofloors_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

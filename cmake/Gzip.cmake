# skintools_gzip(<input> <output>): <output> is made at build time as
# <input> gzipped at the best compression, with no name or time inside, so
# that every build writes the same bytes. The caller's target depends on it.
find_program(GZIP_PROGRAM gzip)
function(skintools_gzip input output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${GZIP_PROGRAM} ${input} ${output}
    DEPENDS ${input}
    VERBATIM)
endfunction()

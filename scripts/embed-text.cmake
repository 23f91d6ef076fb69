# Writes a text file as one C++ raw string literal, for a source file to include where the text
# is needed:
#
#   cmake -DINPUT=<text file> -DOUTPUT=<file to write> -P scripts/embed-text.cmake
#
# The literal's delimiter is "text"; a text holding the sequence that would end the literal early
# is refused. The output is rewritten only when it changes, so the source that includes it is
# compiled again only then.

if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT)
    message(FATAL_ERROR "embed-text: pass -DINPUT=<text file> -DOUTPUT=<file to write>")
endif()
file(READ "${INPUT}" text)
string(FIND "${text}" ")text\"" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "embed-text: ${INPUT} holds the sequence )text\" that would end the literal")
endif()
file(WRITE "${OUTPUT}.new" "R\"text(${text})text\"\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

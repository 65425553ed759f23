# cmake -P script: writes OUTPUT, the BITMAP lines of the Windows resource
# script (vocoder.rc includes it), one per bitmap and scale of Bitmaps.cmake,
# naming the files of SOURCE_DIR by absolute path.
include(${SOURCE_DIR}/Bitmaps.cmake)

set(lines "// Generated at build time from resources/bitmaps.txt. Do not edit.\n")
list(LENGTH VOCODER_BITMAPS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET VOCODER_BITMAPS ${i} id)
  list(GET VOCODER_BITMAPS ${j} file)
  string(APPEND lines "${id} BITMAP \"${SOURCE_DIR}/${file}\"\n")
endforeach()

file(WRITE ${OUTPUT}.tmp "${lines}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

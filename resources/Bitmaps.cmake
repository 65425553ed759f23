# The artwork at both scales, for the build: read from bitmaps.txt (the one
# list) and the scale-2 id rule of ArtworkIds.h. Sets
#   VOCODER_BITMAPS         resource id and file (relative to this folder), one
#                           pair per bitmap and scale:
#                           "202 title.bmp ... 1202 2x/title.bmp ..."
#   VOCODER_BITMAP_SOURCES  the two files it is read from
# Included by the resources and module builds and by embed_bitmaps.cmake.
set(artwork_list_dir ${CMAKE_CURRENT_LIST_DIR})
file(STRINGS ${artwork_list_dir}/ArtworkIds.h offset_line REGEX "kScale2IdOffset = [0-9]+")
if(NOT offset_line MATCHES "kScale2IdOffset = ([0-9]+)")
  message(FATAL_ERROR "resources/ArtworkIds.h names no kScale2IdOffset")
endif()
set(VOCODER_SCALE2_ID_OFFSET ${CMAKE_MATCH_1})

file(STRINGS ${artwork_list_dir}/bitmaps.txt artwork_lines)
set(scale1_bitmaps "")
set(scale2_bitmaps "")
foreach(line IN LISTS artwork_lines)
  if(line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)[ \t]+([A-Za-z0-9_.-]+\\.bmp)[ \t]*$")
    message(FATAL_ERROR "resources/bitmaps.txt: cannot read the line '${line}'")
  endif()
  set(file_name ${CMAKE_MATCH_2})
  math(EXPR scale2_id "${CMAKE_MATCH_1} + ${VOCODER_SCALE2_ID_OFFSET}")
  list(APPEND scale1_bitmaps ${CMAKE_MATCH_1} ${file_name})
  list(APPEND scale2_bitmaps ${scale2_id} 2x/${file_name})
endforeach()
set(VOCODER_BITMAPS ${scale1_bitmaps} ${scale2_bitmaps})
set(VOCODER_BITMAP_SOURCES ${artwork_list_dir}/bitmaps.txt ${artwork_list_dir}/ArtworkIds.h)
if(NOT CMAKE_SCRIPT_MODE_FILE)
  # A changed list configures again, so every use above sees the new one.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VOCODER_BITMAP_SOURCES})
endif()

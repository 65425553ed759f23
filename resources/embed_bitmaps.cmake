# cmake -P script: writes OUTPUT, a C++ file holding every BMP file of
# VOCODER_BITMAPS (from SOURCE_DIR) as a byte array, and the id lookup.
include(${SOURCE_DIR}/Bitmaps.cmake)

set(arrays "")
set(entries "")
list(LENGTH VOCODER_BITMAPS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET VOCODER_BITMAPS ${i} id)
  list(GET VOCODER_BITMAPS ${j} file)
  file(READ ${SOURCE_DIR}/${file} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  # 0xNN, for every byte, 24 bytes a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${file}\nconst uint8_t bitmap${id}[${size}] = {\n    ${bytes}\n};\n\n")
  string(APPEND entries "    {${id}, bitmap${id}, sizeof(bitmap${id})},\n")
endforeach()

file(WRITE ${OUTPUT}.tmp "// Generated at build time from the BMP files in resources/. Do not edit.
#include \"resources/EmbeddedBitmaps.h\"

namespace resources {
namespace {

${arrays}const EmbeddedBitmap table[] = {
${entries}};

}  // namespace

const EmbeddedBitmap* findEmbeddedBitmap(int32_t id)
{
    for (const EmbeddedBitmap& entry : table) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace resources
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

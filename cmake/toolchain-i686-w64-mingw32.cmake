# 32-bit Windows (x86), cross-compiled with mingw-w64.
set(MINGW_TRIPLE i686-w64-mingw32)
set(MINGW_PROCESSOR x86)

# SSE2 arithmetic instead of the x87 unit: every float and double operation is
# rounded once to its own type, exactly as on x86_64, so the 32-bit module
# computes bit for bit what the 64-bit modules compute.
# A 32-bit host may call in with the stack aligned to only 4 bytes; functions
# that keep SSE values on the stack realign it themselves.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")

include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)

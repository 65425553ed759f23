# vocoder_windows_module(TARGET): what every Windows plug-in module needs
# beside its entry: DllMain (it keeps the instance handle the editor's window
# class and every bitmap resource need), the resource script with the
# artwork, and a self-contained link (the compiler's runtime and its thread
# library inside, so the DLL needs nothing but system DLLs).
enable_language(RC)
include(${PROJECT_SOURCE_DIR}/resources/Bitmaps.cmake)

function(vocoder_windows_module target)
  target_sources(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/gui/platform/DllMain_win32.cpp
    ${PROJECT_SOURCE_DIR}/resources/vocoder.rc)
  # The resource compiler finds the BITMAP lines the build generates from
  # resources/bitmaps.txt in the build's resources folder. It reports no
  # dependencies, so those lines and the artwork files are named here: a
  # redrawn or newly listed bitmap rebuilds the DLL.
  add_dependencies(${target} artwork_resource_lines)
  set(artwork ${CMAKE_BINARY_DIR}/resources/ArtworkBitmaps.rc)
  foreach(item ${VOCODER_BITMAPS})
    if(item MATCHES "\\.bmp$")
      list(APPEND artwork ${PROJECT_SOURCE_DIR}/resources/${item})
    endif()
  endforeach()
  set_source_files_properties(${PROJECT_SOURCE_DIR}/resources/vocoder.rc
    TARGET_DIRECTORY ${target}
    PROPERTIES
      INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/resources;${CMAKE_BINARY_DIR}/resources"
      OBJECT_DEPENDS "${artwork}")
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--no-undefined)
endfunction()

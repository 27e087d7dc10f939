# Writes the digests of the shipped level files as the entries of a C++ table
# by box x 25 + level: the MD5 (32 lower-case hex digits) of each file
# content/levels/B_L.xml, nullptr where no file is shipped. Run at build time:
#   cmake -DLEVELS_DIR=<folder> -DOUTPUT=<file> -P LevelDigests.cmake
set(entries "// Generated from the level files by tools/LevelDigests.cmake.\n")
foreach(box RANGE 1 17)
  foreach(level RANGE 1 25)
    set(level_file "${LEVELS_DIR}/${box}_${level}.xml")
    if(EXISTS "${level_file}")
      file(MD5 "${level_file}" digest)
      string(APPEND entries "\"${digest}\",  // ${box}_${level}.xml\n")
    else()
      string(APPEND entries "nullptr,\n")
    endif()
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${entries}")

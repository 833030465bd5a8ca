# Writes the Windows resource script's ids and string table from the tables
# the Linux programs compile, so that both read one source: run with
# -DIDS=Resources.h -DSTRINGS=StringTable.cpp -DABOUT=AboutDlg.cpp and -DOUT_IDS,
# -DOUT_STRINGS, -DOUT_ABOUT for what it writes.
file(STRINGS ${IDS} id_lines REGEX "^constexpr unsigned [A-Z_]+ = [0-9]+;")
set(ids "// Made from ${IDS}: do not edit.\n")
foreach(line IN LISTS id_lines)
  string(REGEX REPLACE "^constexpr unsigned ([A-Z_]+) = ([0-9]+);.*" "#define \\1 \\2" define
                       "${line}")
  string(APPEND ids "${define}\n")
endforeach()
file(WRITE ${OUT_IDS}.new "${ids}")
file(COPY_FILE ${OUT_IDS}.new ${OUT_IDS} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT_IDS}.new)

file(STRINGS ${STRINGS} string_lines REGEX "^ *{[A-Z_]+, \".*\"},")
set(table "// Made from ${STRINGS}: do not edit.\nSTRINGTABLE\nBEGIN\n")
foreach(line IN LISTS string_lines)
  string(REGEX REPLACE "^ *{([A-Z_]+), (\".*\")},.*" "    \\1 \\2" entry "${line}")
  string(APPEND table "${entry}\n")
endforeach()
string(APPEND table "END\n")
file(WRITE ${OUT_STRINGS}.new "${table}")
file(COPY_FILE ${OUT_STRINGS}.new ${OUT_STRINGS} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT_STRINGS}.new)

# The about box's texts, from the Linux about box's definitions: each
# constant's string literals, joined.
file(READ ${ABOUT} about)
set(texts "// Made from ${ABOUT}: do not edit.\n")
foreach(name kCopyright kLicenceFirst kLicenceSecond)
  string(REGEX MATCH "CAboutDlg::${name} =[^;]*;" definition "${about}")
  string(REGEX MATCHALL "\"[^\"]*\"" pieces "${definition}")
  set(joined "")
  foreach(piece IN LISTS pieces)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" piece "${piece}")
    string(APPEND joined "${piece}")
  endforeach()
  string(TOUPPER "${name}" upper)
  string(APPEND texts "#define ABOUT_${upper} \"${joined}\"\n")
endforeach()
file(WRITE ${OUT_ABOUT}.new "${texts}")
file(COPY_FILE ${OUT_ABOUT}.new ${OUT_ABOUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT_ABOUT}.new)

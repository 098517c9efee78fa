# cmake -DIN=dist/copyright.in -DLICENSES=licenses -DOUT=copyright -P DebianCopyright.cmake
# Writes the machine-readable copyright file: IN's paragraphs, then a License paragraph with
# the full text of each licence they name and IN gives no paragraph of its own (as it does
# for a licence that Debian keeps in /usr/share/common-licenses), read from
# LICENSES/<name>.txt (a blank line of the text becomes " .", every line is indented by one
# space).
file(READ "${IN}" text)
string(REGEX MATCHALL "\nLicense: [^\n]*" lines "${text}")
set(names "")
foreach(line ${lines})
  string(REGEX REPLACE "\nLicense: " "" expression "${line}")
  string(REGEX REPLACE " (and|or) " ";" parts "${expression}")
  list(APPEND names ${parts})
endforeach()
list(REMOVE_DUPLICATES names)
foreach(name ${names})
  string(FIND "${text}" "\n\nLicense: ${name}\n " own)
  if(NOT own EQUAL -1)
    continue()
  endif()
  if(NOT EXISTS "${LICENSES}/${name}.txt")
    message(FATAL_ERROR "${IN} names the licence ${name}, which has no ${LICENSES}/${name}.txt")
  endif()
  file(READ "${LICENSES}/${name}.txt" body)
  string(REGEX REPLACE "\n+$" "" body "${body}")
  string(REPLACE "\n" "\n " body " ${body}")
  # An empty line is " ." (twice over, for two empty lines in a row).
  string(REPLACE "\n \n" "\n .\n" body "${body}")
  string(REPLACE "\n \n" "\n .\n" body "${body}")
  string(APPEND text "\nLicense: ${name}\n${body}\n")
endforeach()
file(WRITE "${OUT}.tmp" "${text}")
file(RENAME "${OUT}.tmp" "${OUT}")

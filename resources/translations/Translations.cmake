# The English table. The Portuguese texts are the keys, so English is the one table: lupdate
# gathers every text of the C++, QML and JavaScript files under src/ and of nimbra-convert (under
# tools/) into nimbra_en.ts, and lrelease compiles its finished translations into the target as
# the resource ":/i18n/nimbra_en.qm".
#
#   cmake --build build --target update_translations    refreshes nimbra_en.ts from the sources
find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)

set(NIMBRA_TRANSLATIONS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(nimbra_add_translations target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
    ${PROJECT_SOURCE_DIR}/src/*.qml ${PROJECT_SOURCE_DIR}/src/*.js
    ${PROJECT_SOURCE_DIR}/tools/nimbra-convert/*.cpp ${PROJECT_SOURCE_DIR}/tools/nimbra-convert/*.h)
  # Every source folder is an include folder, as for the compiler, so that lupdate knows each
  # class a text belongs to.
  set(folders "")
  foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)

  qt_add_translations(${target}
    TS_FILES ${NIMBRA_TRANSLATIONS_DIR}/nimbra_en.ts
    SOURCES ${sources}
    INCLUDE_DIRECTORIES ${folders}
    # No line numbers, which would change with every edit, and no texts the sources dropped.
    LUPDATE_OPTIONS -locations none -no-obsolete
    # A translation still marked unfinished is not used: its Portuguese key shows instead.
    LRELEASE_OPTIONS -nounfinished -silent)

  # The same scan as an lupdate list file, for the test that holds the table against the sources.
  list(TRANSFORM folders PREPEND "-I" OUTPUT_VARIABLE include_options)
  string(JOIN "\n" listing ${include_options} ${sources})
  file(WRITE ${CMAKE_BINARY_DIR}/translations/sources.lst "${listing}\n")
endfunction()

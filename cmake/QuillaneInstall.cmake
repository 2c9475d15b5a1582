# cmake --install puts the program in bin/, the modules it opens and the text reader it starts
# in lib/quillane/ (LoadedModule looks for them in ../lib/quillane from the program's folder),
# and the desktop's menu entry and icon in share/. The string tables and the sounds are compiled into the program.
install(TARGETS quillane RUNTIME DESTINATION bin)
install(TARGETS quillane_cld2 quillane_ffmpeg quillane_fftw quillane_gsettings quillane_keychain
        quillane_pdf quillane_zxing
        LIBRARY DESTINATION lib/quillane)
install(TARGETS quillane_reader RUNTIME DESTINATION lib/quillane)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/quillane.desktop DESTINATION share/applications)
# The About page's icon is the program's icon in the menu too.
install(FILES ${CMAKE_SOURCE_DIR}/resources/settings/app-icon.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME quillane.svg)
# Debian's place for a package's licence is share/doc/<package>/copyright.
install(FILES ${CMAKE_SOURCE_DIR}/COPYING DESTINATION share/doc/quillane RENAME copyright)
install(FILES ${CMAKE_SOURCE_DIR}/resources/settings/NOTICES.txt DESTINATION share/doc/quillane)

# cpack -G DEB: the libraries' packages come from dpkg-shlibdeps; what the program finds at run
# time rather than links (its reading models, translation, fonts, Qt's picture formats and
# Chinese texts, the desktop's opener) is named here.
set(CPACK_PACKAGE_NAME quillane)
set(CPACK_PACKAGE_VENDOR "The Quillane developers")
set(CPACK_PACKAGE_CONTACT "The Quillane developers <developers@quillane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clipboard history and notes on a line along the top of the screen")
set(CPACK_PACKAGE_DESCRIPTION "Quillane keeps what you copy, and the notes you write, as cards hanging on a line along the top of the screen, with screen capture, an image editor and a settings window.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/COPYING)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "tesseract-ocr-eng, tesseract-ocr-chi-sim, apertium, apertium-eng-spa, fonts-noto-cjk, fonts-dejavu-core, qt6-image-formats-plugins, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
include(CPack)

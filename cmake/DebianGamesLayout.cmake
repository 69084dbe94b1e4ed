# CPack runs this after it has installed the game into its staging folder and
# before it builds the .deb: Debian keeps the programs of the games section in
# /usr/games, so the program moves there from the GNU bin folder. The game
# finds its assets from either place (../share/plix/assets).
set(stage "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(from "${stage}/${CPACK_PLIX_BINDIR}/plix")
if(NOT EXISTS "${from}")
  message(FATAL_ERROR "the staged program is missing: ${from}")
endif()
file(MAKE_DIRECTORY "${stage}/games")
file(RENAME "${from}" "${stage}/games/plix")
file(GLOB left "${stage}/${CPACK_PLIX_BINDIR}/*")
if(NOT left)
  file(REMOVE_RECURSE "${stage}/${CPACK_PLIX_BINDIR}")
endif()

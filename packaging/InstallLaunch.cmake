# SPDX-License-Identifier: MIT
# Runs at install time (see CMakeLists.txt), when CMAKE_INSTALL_PREFIX is the
# prefix really installed to. Writes the launcher and the desktop entry with the
# installed programs' absolute paths and installs them like any other file.
# In: src, stage, bindir, datadir, app_id, TILVARA_VERSION (for the launcher's --version).
cmake_path(ABSOLUTE_PATH bindir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE abs_bindir)
cmake_path(ABSOLUTE_PATH datadir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE abs_datadir)
set(game "${abs_bindir}/tilvara")
set(launcher "${abs_bindir}/tilvara-launcher")

# Shell: one single-quoted word, whatever the path holds.
string(REPLACE "'" "'\\''" quoted "${game}")
set(LAUNCHER_EXEC "'${quoted}'")

# Desktop entry: Exec takes one double-quoted argument with ", `, $ and \
# escaped, then the whole value gets the entry's own string escapes; % is doubled.
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" arg "${launcher}")
set(DESKTOP_EXEC "\"${arg}\"")
string(REPLACE "\\" "\\\\" DESKTOP_EXEC "${DESKTOP_EXEC}")
string(REPLACE "%" "%%" DESKTOP_EXEC "${DESKTOP_EXEC}")
string(REPLACE "\\" "\\\\" DESKTOP_TRY_EXEC "${launcher}")
foreach(v DESKTOP_EXEC DESKTOP_TRY_EXEC)
  string(REPLACE "\n" "\\n" ${v} "${${v}}")
endforeach()

# A separate stage for every destination, so concurrent installs cannot mix.
string(MD5 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(out "${stage}/${key}")
configure_file("${src}/tilvara-launcher.in" "${out}/tilvara-launcher" @ONLY)
configure_file("${src}/${app_id}.desktop.in" "${out}/${app_id}.desktop" @ONLY)

file(INSTALL "${out}/tilvara-launcher" DESTINATION "${abs_bindir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(INSTALL "${out}/${app_id}.desktop" DESTINATION "${abs_datadir}/applications"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

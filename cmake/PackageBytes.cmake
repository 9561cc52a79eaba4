# Run by cpack after it has made a package (CPACK_POST_BUILD_SCRIPTS), so
# that the package's bytes depend on the commit alone, not on the builder.
# CPack writes a .tar.gz's and a .zip's entries in the order in which the
# file system lists them (which differs between file systems), with the
# owner that they have on disk and no entry for the top folder, a .zip's
# DOS times in the builder's time zone, and a .deb's members with the
# modes that the umask gave them and an Installed-Size that the file
# system gives. Here:
# - a .tar.gz is written again by GNU tar: every entry, the top folder's
#   too, in the order of their names, owned by root, the folders and the
#   programs 0755 and the other files 0644, dated SOURCE_DATE_EPOCH; and
#   compressed by gzip -n, which keeps no name or time;
# - a .zip is written again by zip: its files in the order of their names,
#   dated SOURCE_DATE_EPOCH in UTC, with no extra field (which would hold
#   the builder's user);
# - a .deb is made again by dpkg-deb (below).
# What lies inside (the files' modes, the .deb's folders) is set as the
# package is installed for cpack: see Packaging.cmake.
cmake_minimum_required(VERSION 3.25)

set(package "${CPACK_PACKAGE_FILES}")
set(root "${CPACK_TOPLEVEL_DIRECTORY}")
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
set(epoch "$ENV{SOURCE_DATE_EPOCH}")

function(run)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC ${ARGN} WORKING_DIRECTORY "${root}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "making ${package} again: ${ARGN}: ${status}")
  endif()
endfunction()

function(need tool package_name)
  find_program(${tool}_PROGRAM ${tool})
  if(NOT ${tool}_PROGRAM)
    message(FATAL_ERROR "${tool} is needed to give the package fixed bytes: apt-get install ${package_name}")
  endif()
endfunction()

if(package MATCHES "\\.tar\\.gz$")
  need(tar tar)
  need(gzip gzip)
  run(${tar_PROGRAM} --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX
      --mtime=@${epoch} --file=${package}.tar ${top})
  file(REMOVE "${package}")
  run(${gzip_PROGRAM} -9n ${package}.tar)
  file(RENAME "${package}.tar.gz" "${package}")
elseif(package MATCHES "\\.zip$")
  need(zip zip)
  need(touch coreutils)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/${top}/*")
  list(SORT files)
  run(${touch_PROGRAM} --no-dereference --date=@${epoch} ${files})
  file(REMOVE "${package}")
  run(${zip_PROGRAM} -q -9 -D -X ${package} ${files}) # -D: no folder entries, -X: no extra field
elseif(package MATCHES "\\.deb$")
  # Made again by dpkg-deb from what cpack installed and the control file
  # and checksums that it wrote, with the Installed-Size that
  # dpkg-gencontrol would give: each file's size in KiB, rounded up, and
  # 1 for each folder (cpack adds up the folders' sizes on disk, which
  # differ between file systems).
  need(dpkg-deb dpkg)
  need(touch coreutils)
  set(staged "${CPACK_TEMPORARY_DIRECTORY}")
  set(tree "${root}/deb-again")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}/DEBIAN")
  file(GLOB contents LIST_DIRECTORIES true "${staged}/*")
  foreach(made control md5sums debian-binary control.tar.gz control.tar.xz control.tar.zst data.tar.gz data.tar.xz
          data.tar.zst)
    list(REMOVE_ITEM contents "${staged}/${made}")
  endforeach()
  file(COPY ${contents} DESTINATION "${tree}")
  file(COPY "${staged}/md5sums" DESTINATION "${tree}/DEBIAN")
  set(kib 1)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${tree}/*")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "/DEBIAN(/|$)")
      continue()
    elseif(IS_DIRECTORY "${entry}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${entry}" size)
      math(EXPR kib "${kib} + (${size} + 1023) / 1024")
    endif()
  endforeach()
  file(READ "${staged}/control" control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  file(CHMOD "${tree}" "${tree}/DEBIAN" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                     WORLD_READ WORLD_EXECUTE)
  file(CHMOD "${tree}/DEBIAN/control" "${tree}/DEBIAN/md5sums" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  # dpkg-deb dates no entry later than SOURCE_DATE_EPOCH, but keeps an
  # earlier date (a file installed from a build of an earlier commit).
  run(${touch_PROGRAM} --no-dereference --date=@${epoch} ${tree} ${entries})
  file(REMOVE "${package}")
  run(${dpkg-deb_PROGRAM} --root-owner-group -Zgzip --build ${tree} ${package})
endif()

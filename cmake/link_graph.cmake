# The layers are the libraries and what each links: target_link_libraries in the folders'
# CMakeLists.txt is the one table of which layer may use which. orva_write_link_graph writes
# that table as the configured build has it, for the include check (tests/layers): every
# library and program of the tree with its folder, its kind, the libraries it links and those
# it passes on to what links it.
function(orva_write_link_graph file)
  set(json "[]")
  set(index 0)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(source_dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
      string(JSON json SET "${json}" ${index}
             "{\"name\": \"${target}\", \"type\": \"${type}\", \"folder\": \"${folder}\"}")
      # What it links itself, and what it passes on to those that link it (a private link of a
      # static or object library only as $<LINK_ONLY:name>, for the link alone).
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(links ${target} ${property})
        set(names "[]")
        set(n 0)
        foreach(link IN LISTS links)
          if(link)
            string(JSON names SET "${names}" ${n} "\"${link}\"")
            math(EXPR n "${n} + 1")
          endif()
        endforeach()
        string(JSON json SET "${json}" ${index} ${property} "${names}")
      endforeach()
      math(EXPR index "${index} + 1")
    endforeach()
  endwhile()
  file(WRITE ${file} "${json}\n")
endfunction()

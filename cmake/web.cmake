# Link settings of the WebAssembly build. The accessory's stack is a fiber, so every program
# runs under ASYNCIFY; the program ends through exit, so the runtime exits with it.
set(orva_web_common
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['orva_web_sleep']"
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

# A program for node on the machine's own files, for the headless scripts: TARGET.js beside
# its .wasm, run as node TARGET.js OPTIONS.
function(orva_node_program target)
  target_link_options(${target} PRIVATE ${orva_web_common} -sENVIRONMENT=node -sNODERAWFS=1)
  set_target_properties(${target} PROPERTIES SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
endfunction()

# The program for a browser tab: web/orva.js and orva.wasm with the page that starts them.
# The page keeps the drive's files in the browser and starts main once they are in place.
function(orva_web_page target)
  set(page ${PROJECT_SOURCE_DIR}/main/page)
  target_link_options(${target} PRIVATE ${orva_web_common} -sENVIRONMENT=web -sINVOKE_RUN=0
    -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME orva SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html ${page}/page.js
            ${page}/drive_store.js ${page}/tar.js ${CMAKE_BINARY_DIR}/web
    COMMENT "Copying the page")
endfunction()

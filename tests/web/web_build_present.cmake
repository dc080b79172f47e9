# Fails, saying what to run, unless WEB_DIR holds the web build.
foreach(name index.html tovira.js tovira.wasm poster.png)
  if(NOT EXISTS ${WEB_DIR}/${name})
    message(FATAL_ERROR "no web build in ${WEB_DIR} (${name} is missing): run scripts/build-web")
  endif()
endforeach()

cmake_minimum_required(VERSION 3.16)
# Puts the page together: the HTML with its style sheet, its script, the
# worker's script and the module (base64) in place of their marks, so that the
# one file opens from disk with no server and loads nothing.
#   cmake -DPAGE=web/page -DMODULE=lotvista_page.wasm -DVERSION=1.0.0 -DOUT=lotvista.html -P make_page.cmake
execute_process(COMMAND base64 -w0 ${MODULE} OUTPUT_VARIABLE module RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "base64 of ${MODULE} failed")
endif()
file(READ ${PAGE}/lotvista.html page)
file(READ ${PAGE}/lotvista.css style)
file(READ ${PAGE}/lotvista.js script)
file(READ ${PAGE}/worker.js worker)
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@WORKER@*/" "${worker}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
string(REPLACE "@MODULE@" "${module}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUT}.part "${page}")
file(RENAME ${OUT}.part ${OUT})

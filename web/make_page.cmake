cmake_minimum_required(VERSION 3.16)
# Puts the page together: the HTML with its style sheet, its script (the parts
# in script/, joined in the order below into one function, so that they share
# its names), the worker's script and the module (base64) in place of their
# marks, so that the one file opens from disk with no server and loads nothing.
#   cmake -DPAGE=web/page -DMODULE=lotvista_page.wasm -DVERSION=1.0.0 -DOUT=lotvista.html -P make_page.cmake
execute_process(COMMAND base64 -w0 ${MODULE} OUTPUT_VARIABLE module RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "base64 of ${MODULE} failed")
endif()
file(READ ${PAGE}/lotvista.html page)
file(READ ${PAGE}/lotvista.css style)
# Each part uses only what the parts before it define when the page opens.
set(script_parts workers shown meanings refusals plan readings curves address files companions design standard updates)
set(script "// The page: the fields, the address, and what the module answers, shown. Every
// figure comes from the module, which runs the console program's dialog and
// lotvista-chart on memory; this script only asks and shows.
'use strict';
(() => {
")
file(GLOB unjoined RELATIVE ${PAGE}/script ${PAGE}/script/*.js)
foreach(part IN LISTS script_parts)
  file(READ ${PAGE}/script/${part}.js part_text)
  string(APPEND script "${part_text}")
  list(REMOVE_ITEM unjoined ${part}.js)
endforeach()
if(unjoined)
  message(FATAL_ERROR "${PAGE}/script: ${unjoined} not in the parts joined (make_page.cmake)")
endif()
string(APPEND script "})();\n")
file(READ ${PAGE}/worker.js worker)

# The security policy allows the page's own style sheet and script by their
# SHA-256 digests (base64), as they stand in the page, and nothing else inline.
set(base64_digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
function(policy_hash text out)
  string(SHA256 hex "${text}")
  set(encoded "")
  # Three bytes (six hex digits) make four base64 digits; 32 bytes end with two.
  foreach(at RANGE 0 60 6)
    string(SUBSTRING "${hex}" ${at} 6 chunk)
    string(LENGTH "${chunk}" length)
    if(length EQUAL 4)
      set(chunk "${chunk}00")
    endif()
    math(EXPR value "0x${chunk}")
    foreach(shift 18 12 6 0)
      math(EXPR digit "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${base64_digits}" ${digit} 1 character)
      string(APPEND encoded "${character}")
    endforeach()
  endforeach()
  string(SUBSTRING "${encoded}" 0 43 encoded)
  set(${out} "'sha256-${encoded}='" PARENT_SCOPE)
endfunction()
string(REPLACE "@VERSION@" "${VERSION}" style "${style}")
string(REPLACE "@VERSION@" "${VERSION}" script "${script}")
policy_hash("${style}" style_hash)
policy_hash("${script}" script_hash)
string(REPLACE "@STYLE_HASH@" "${style_hash}" page "${page}")
string(REPLACE "@SCRIPT_HASH@" "${script_hash}" page "${page}")

string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@WORKER@*/" "${worker}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
string(REPLACE "@MODULE@" "${module}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUT}.part "${page}")
file(RENAME ${OUT}.part ${OUT})

# fa3worker.js: the module and the worker's own script as the body of one
# function, a classic script the page loads. The page starts its worker from
# that function's text (a Blob), since a page opened from file:// may start no
# worker from a script's path.
#   cmake -DMODULE=fa3.js -DMAIN=worker_main.js -DOUT=fa3worker.js -P worker_script.cmake
file(READ "${MODULE}" module)
file(READ "${MAIN}" main)
file(WRITE "${OUT}" "// Generated at build time from fa3.js and worker_main.js.\nself.fa3WorkerScript = function () {\n")
file(APPEND "${OUT}" "${module}")
file(APPEND "${OUT}" "\n${main}\n};\n")

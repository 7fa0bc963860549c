# Writes the page's files into a C++ source as byte arrays, so that the
# program serves them from itself and never from the file system.
#   cmake -DOUTPUT=page_files.cpp -DFOLDER=page "-DFILES=index.html;page.js" -P embed_page.cmake

set(arrays "")
set(table "")
set(index 0)
set(type_of_html "text/html; charset=utf-8")
set(type_of_css "text/css; charset=utf-8")
set(type_of_js "text/javascript; charset=utf-8")
foreach(name IN LISTS FILES)
  string(REGEX REPLACE ".*\\." "" ending "${name}")
  set(type "${type_of_${ending}}")
  file(READ ${FOLDER}/${name} bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(APPEND arrays "const char file${index}[] = {${bytes}};\n")
  string(APPEND table "    {\"/${name}\", \"${type}\", {file${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT}.new "// Made by embed_page.cmake from the page's files.

#include \"web/page_files.h\"

namespace web {

namespace {

${arrays}
const PageFile files[] = {
${table}};

}  // namespace

const PageFile* pageFile(std::string_view path) {
    for (const PageFile& file : files) {
        if (file.path == path) {
            return &file;
        }
    }
    return nullptr;
}

}  // namespace web
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

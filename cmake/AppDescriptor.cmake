# Writes the bundle's application descriptor with the version of the version
# data as its versionNumber. Run as: cmake -D VERSION_FILE=... -D OUTPUT=... -P
file(READ "${VERSION_FILE}" version)
string(STRIP "${version}" version)
if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "${VERSION_FILE}: \"${version}\" is not major.minor.patch")
endif()
file(WRITE "${OUTPUT}.tmp"
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<application xmlns=\"urn:physicslab:application:1\">\n"
    "    <id>physicslab</id>\n"
    "    <filename>physicslab</filename>\n"
    "    <versionNumber>${version}</versionNumber>\n"
    "</application>\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

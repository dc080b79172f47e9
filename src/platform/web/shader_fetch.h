// The page's nearest thing to R reading the files on disk: the shader files are
// fetched from the page's own server, at the same relative paths, into the in-memory
// file system that the reload then reads.
#pragma once

namespace tovira {

// Synchronous, so the files are in place before the key reaches the program. A file
// the server does not give is removed, and the reload then fails as for a missing file.
void fetch_shader_files();

} // namespace tovira

#pragma once

#include <string>

// Decompresses the compress (".Z") file source into a new file target.
// Returns 0, or -1 when source cannot be read, is not a valid or complete
// compress stream, or target cannot be written; target does not exist after
// a failure.
int DecompressFile(const std::string& source, const std::string& target);

// Decompresses the gzip (".gz") file source into a new file target, with
// zlib. Returns 0, or -1 when source cannot be read, is not a gzip file, is
// damaged or cut short, or target cannot be written; target does not exist
// after a failure.
int GunzipFile(const std::string& source, const std::string& target);

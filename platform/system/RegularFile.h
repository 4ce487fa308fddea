#pragma once
// Reading a whole file of outside data: only a regular file of a bounded size is
// read, and opening never blocks, so a FIFO, a device or a folder in its place is
// refused at once instead of hanging the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Native {

struct RegularFileContents {
    enum Status { kRead, kCannotOpen, kNotRegular, kTooLarge, kCannotRead };
    Status status = kRead;
    int error = 0; // the system's error number of kCannotOpen and kCannotRead
    std::vector<std::uint8_t> bytes;
};

// The bytes of the regular file at the path, refused as kTooLarge beyond maxBytes
// (also when it grows past them while being read).
RegularFileContents ReadRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace Native

#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

/// Writing a file whole or not at all. The new contents are written beside the final name, in the same
/// folder, and take that name in one step once they are complete and on the disk. A write that fails, throws
/// or is killed leaves whatever had the name as it was; a failure also leaves no temporary file behind.
///
/// - A symbolic link is followed: the file that it leads to is replaced, and the link stays, as it would if
///   the file were written through it.
/// - What is no regular file (a device, a pipe, a socket, or a name that stands for the program's own
///   streams) cannot be replaced, and is written directly.
/// - The new file keeps the former file's permissions; a new name gets those that the umask allows. Its owner
///   is whoever writes it.
///
/// A failure throws `std::runtime_error`, whose text names the file and the reason; one of the system's is a
/// `std::system_error`: "Cannot write chart.png: No space left on device". Any thread.
namespace services {

/// Writes the bytes as the file. Where the file system allows, they have no name until they are complete,
/// so that not even a killed process leaves a piece behind.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

/// For a writer that opens the file itself. `write` is given the name to write: one in a new folder beside
/// `path` that ends in the same file name, so that a writer that is chosen by the extension, or that writes
/// further files beside it and names them in it, works as it would on `path`. When `write` returns, the
/// files that it made are moved beside `path`, the one named last; when it throws, or makes no file of that
/// name, they are removed. That folder is left behind only by a process that is killed meanwhile.
void writeWholeFile(const std::filesystem::path& path,
                    const std::function<void(const std::filesystem::path& name)>& write);

} // namespace services

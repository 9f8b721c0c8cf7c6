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
/// - A name that stands for one of the program's open files (`/dev/stdout`, `/dev/fd/N`, `/proc/self/fd/N`,
///   or a link to one) is written through that descriptor, from where it stands, and nothing is cut off.
///   What is no regular file otherwise (a device, a pipe, a socket) cannot be replaced, and is written
///   directly.
/// - The new file keeps the former file's owner and group where the writer may give them (root may give
///   both, a member of the group the group), and then its whole mode, but set-user-ID and set-group-ID only
///   with the owner and the group that they were set for. A new name gets the permissions that the umask
///   allows, and the writer as its owner. Access control lists, extended attributes and further hard links
///   to the former file are not kept.
///
/// A failure throws `std::runtime_error`, whose text names the file that was asked for and the reason; one
/// of the system's is a `std::system_error`: "Cannot write chart.png: No space left on device". Any thread.
namespace services {

/// Writes the bytes as the file. Where the file system allows, they have no name until they are complete,
/// so that not even a killed process leaves a piece behind.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

/// For a writer that opens the file itself. `write` is given the name to write: one in a new folder beside
/// the file that is replaced, which ends in the same file name as `path`, so that a writer that is chosen by
/// the extension, or that writes further files beside it and names them in it, works as it would on
/// `path`. When `write` returns, its file replaces the one that `path` leads to, and the further files go
/// beside `path`, as they would with a plain write. Either all of them take their names or none does, so
/// that no name gets new contents beside former ones, where the file system can swap two names. When `write`
/// throws, or makes no file of that name, its files are removed. That folder is left behind only by a process
/// that is killed meanwhile, or when it cannot be removed, which throws and names it even after a write that
/// succeeded.
void writeWholeFile(const std::filesystem::path& path,
                    const std::function<void(const std::filesystem::path& name)>& write);

} // namespace services

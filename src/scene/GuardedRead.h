#pragma once

namespace kz::openscenegraph {

/// Makes what this thread reads through osgDB safe for names and contents that a stranger wrote.
///
/// Some of osgDB's readers hand a file's name to a shell, run the file as a script or fetch it from a server,
/// and a model can ask for further files, and for libraries, by name. While a guard lives, only the readers
/// of plain models, images, fonts and shaders serve its thread, only from local files, and no library is
/// loaded but their plug-ins. Other threads, and this one afterwards, use osgDB as before.
///
/// Guards nest. Options that bring a read callback of their own get past them, as they get past any
/// callback of osgDB's registry.
class GuardedRead {
public:
    GuardedRead();
    ~GuardedRead();
    GuardedRead(const GuardedRead&) = delete;
    GuardedRead& operator=(const GuardedRead&) = delete;

    /// Whether a read was refused, however deeply nested. Readers go on without the file, so what they give
    /// is then incomplete. A file that is missing or in an unknown format does not count.
    bool hasRefused() const { return refused_; }

private:
    class Hooks;

    GuardedRead* outer_;
    int depth_ = 0;
    bool refused_ = false;
};

} // namespace kz::openscenegraph

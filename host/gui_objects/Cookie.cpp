/*
 * Prints cookies; after one that is not null the stream is left in decimal, whatever its base was.
 */
#include "gui_objects/Cookie.h"

#include <ostream>

namespace gui_objects {

std::ostream& operator<<(std::ostream& out, Cookie cookie) {
    if (cookie.isNull())
        return out << "INVALID";
    return out << std::hex << static_cast<std::uint64_t>(cookie.getValue()) << std::dec;
}

} // namespace gui_objects

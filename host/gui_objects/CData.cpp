#include "gui_objects/CData.h"

#include <istream>
#include <ostream>

namespace gui_objects {

void CData::serialize(std::ostream& out) const {
    out << width_ << ' ' << height_;
    for (const unsigned byte : bytes_)
        out << ' ' << byte;
    out << '\n';
}

void CData::unserialize(std::istream& in) {
    *this = {};
    std::uint32_t width = 0, height = 0;
    in >> width >> height;

    // The sizes are not trusted: memory grows only with what is read.
    std::vector<std::uint8_t> bytes;
    for (unsigned byte = 0; bytes.size() / 3 < std::uint64_t{width} * height && in >> byte;)
        bytes.push_back(static_cast<std::uint8_t>(byte));
    if (in.fail())
        return;
    width_ = width;
    height_ = height;
    bytes_ = std::move(bytes);
}

} // namespace gui_objects

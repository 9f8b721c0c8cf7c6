#pragma once

#include <utility>
#include <vector>

namespace kz::renderer {

/// Turns statements about pairs of items into one drawing order, in time nearly proportional to their number.
class SortTree {
public:
    explicit SortTree(std::size_t numItems) : numItems_(numItems) {}

    /// Throws `std::out_of_range` unless both are below the number of items.
    void addRelation(unsigned later, unsigned earlier);

    /// Every item once, in the order of their numbers, except that an item comes forward when an earlier one
    /// must follow it. Only relations on a cycle are ever broken; a cycle starts with its lowest number.
    std::vector<unsigned> generateIndexVector() const;

private:
    std::size_t numItems_;
    std::vector<std::pair<unsigned, unsigned>> relations_; ///< later, earlier
};

} // namespace kz::renderer

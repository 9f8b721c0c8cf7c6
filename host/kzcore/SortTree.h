#pragma once

#include <vector>

namespace kz::renderer {

/// Turns statements about pairs of items into one drawing order, in time proportional to their number.
class SortTree {
public:
    explicit SortTree(std::size_t numItems) : numItems_(numItems) {}

    /// Throws `std::out_of_range` unless both are below the number of items.
    void addRelation(unsigned later, unsigned earlier);

    /// Every item once, in the order of their numbers except where a relation holds one back. Only relations
    /// that lie on a cycle are ever broken.
    std::vector<unsigned> generateIndexVector() const;

private:
    struct Relation {
        unsigned later, earlier;
    };

    std::size_t numItems_;
    std::vector<Relation> relations_;
};

} // namespace kz::renderer

/*
 * Turns "this item comes after that one" relations into one order of all items, even when
 * relations contradict each other. `SortTree` collects the pairs, and `Ordering` indexes them in
 * both directions, searches backwards from each item and appends every knot once what precedes it
 * is placed. With three items and the single relation (0, 2), the order is 2, 0, 1.
 */
#include "kzcore/SortTree.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <span>
#include <stdexcept>

namespace kz::renderer {

namespace {

using Relation = std::pair<unsigned, unsigned>;

/// For each item, the items at the other end of its relations, in rising order.
class Neighbors {
public:
    // A counting sort into one array. The counts are summed to the end of each item's range, and
    // filling moves each end down to its start. For three items and the relations (2, 0) and (2,
    // 1), the sums are 0, 0, 2, 2 and the final starts 0, 0, 0, 2, so item 2 owns entries 0 and 1.
    // The extra last element closes the last range.
    Neighbors(std::size_t numItems, std::span<const Relation> relations, unsigned Relation::*from,
              unsigned Relation::*to)
        : starts_(numItems + 1), items_(relations.size()) {
        for (const Relation& relation : relations)
            ++starts_[relation.*from];
        std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
        for (const Relation& relation : relations)
            items_[--starts_[relation.*from]] = relation.*to;
        for (std::size_t item = 0; item < numItems; ++item)
            std::sort(items_.data() + starts_[item], items_.data() + starts_[item + 1]);
    }

    std::span<const unsigned> operator[](unsigned item) const {
        return {items_.data() + starts_[item], items_.data() + starts_[item + 1]};
    }

private:
    std::vector<std::size_t> starts_;
    std::vector<unsigned> items_;
};

/// Tarjan's search for strongly connected components, on a stack of its own. Following the relations
/// backwards, it finds each knot of cycles, and each item outside one, after all that must precede it.
class Ordering {
public:
    Ordering(std::size_t numItems, std::span<const Relation> relations)
        : earlier_(numItems, relations, &Relation::first, &Relation::second),
          later_(numItems, relations, &Relation::second, &Relation::first),
          items_(numItems) {}

    // Moves the result out, so an `Ordering` serves for one run.
    std::vector<unsigned> run() && {
        for (unsigned item = 0; item < items_.size(); ++item)
            if (items_[item].state == State::Unseen)
                search(item);
        return std::move(order_);
    }

private:
    enum class State { Unseen, Open, InKnot, Placed };

    struct Item {
        State state = State::Unseen;
        std::size_t position = 0;  ///< among the open items
        std::size_t reach = 0;     ///< the lowest such position that it leads back to
        std::size_t numSeen = 0;   ///< of the items that must precede it
        std::size_t numPlaced = 0; ///< likewise
    };

    void search(unsigned root) {
        open(root);
        while (!path_.empty()) {
            const unsigned number = path_.back();
            Item& item = items_[number];
            if (item.numSeen == earlier_[number].size()) {
                path_.pop_back();
                // Nothing in the knot leads to an older open item, so the knot is complete and
                // starts here.
                if (item.reach == item.position)
                    placeKnot(item.position);
                continue;
            }
            const unsigned other = earlier_[number][item.numSeen];
            if (items_[other].state == State::Unseen) {
                // `numSeen` is not raised yet. The same relation is looked at again when `other`
                // is done, and its reach is taken over then if it is still open.
                open(other);
                continue;
            }
            if (items_[other].state == State::Open)
                item.reach = std::min(item.reach, items_[other].reach);
            ++item.numSeen;
        }
    }

    void open(unsigned number) {
        Item& item = items_[number];
        item.state = State::Open;
        item.position = item.reach = open_.size();
        open_.push_back(number);
        path_.push_back(number);
    }

    /// Whenever all that are left wait for each other, the lowest number goes first.
    void placeKnot(std::size_t firstPosition) {
        const std::span knot = std::span(open_).subspan(firstPosition);
        // This breaks the match with the recorded positions, which are read only for items that
        // are still open or on the path.
        std::ranges::sort(knot);
        for (const unsigned number : knot)
            items_[number].state = State::InKnot;
        // Takes 0 after 2, 1 after 0 and 2 after 1. Each waits for another, so 0 is released
        // first, which frees 1 and then 2. The order is 0, 1, 2, and only the first relation is
        // broken. Items already placed are passed over by `release`.
        for (const unsigned lowest : knot) {
            release(lowest);
            while (!ready_.empty())
                placeNext();
        }
        open_.resize(firstPosition);
    }

    void release(unsigned number) {
        if (items_[number].state != State::InKnot)
            return;
        items_[number].state = State::Placed;
        ready_.push(number);
    }

    void placeNext() {
        order_.push_back(ready_.top());
        ready_.pop();
        for (const unsigned follower : later_[order_.back()])
            if (++items_[follower].numPlaced == earlier_[follower].size())
                release(follower);
    }

    Neighbors earlier_;
    Neighbors later_;
    std::vector<Item> items_;
    std::vector<unsigned> path_;
    std::vector<unsigned> open_;
    std::priority_queue<unsigned, std::vector<unsigned>, std::greater<>> ready_;
    std::vector<unsigned> order_;
};

} // namespace

void SortTree::addRelation(unsigned later, unsigned earlier) {
    // The indexing in `Neighbors` relies on this check, as it makes none itself.
    if (later >= numItems_ || earlier >= numItems_)
        throw std::out_of_range("A relation names an item that the sort tree does not have");
    relations_.emplace_back(later, earlier);
}

std::vector<unsigned> SortTree::generateIndexVector() const {
    // Works on fresh state each time, so relations may be added between calls.
    return Ordering(numItems_, relations_).run();
}

} // namespace kz::renderer

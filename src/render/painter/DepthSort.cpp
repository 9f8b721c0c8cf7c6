/*
 * Computes the order in which to paint polygons so that nearer ones cover farther ones. The items
 * are first sorted by their farthest vertex. A Sweep then ranks them by right edge and lets
 * PairTest decide, for pairs that may overlap, which one goes first. The answers are entered as
 * relations in a SortTree, which yields the final order. With the log enabled a slower loop over
 * the pairs does the same work and writes down its reasons.
 */
#include "render/painter/DepthSort.h"

#include "kzcore/DebugLogger.h"
#include "kzcore/SortTree.h"
#include "render/painter/BoxTree.h"

#include <algorithm>
#include <optional>

namespace kz::openscenegraph {
namespace {

enum class Relation { None, PBeforeQ, QBeforeP };

/// Decides which of two polygons is painted first. P never ends further left than Q.
class PairTest {
public:
    /// The log may be null.
    PairTest(const SortPoly& p, const SortPoly& q, std::ostream* log) : p_(p), q_(q), log_(log) {}

    /// Nothing when Q lies wholly to the left of P.
    std::optional<Relation> run() const {
        const osg::BoundingBoxf& p = p_.getBounds();
        const osg::BoundingBoxf& q = q_.getBounds();
        // An empty Q must not end the sweep. It gives None rather than nothing, so the items after
        // it are still tested.
        if (q_.isEmpty())
            return unrelated(" Q has NaN");
        if (p_.isPoint() && q_.isPoint())
            return relatePoints();
        // Items come by falling right edge. If P starts at 4 and Q ends at 3, all later items end
        // at 3 or before, so none of them can reach P and the caller may stop.
        if (p.xMin() > q.xMax()) {
            remark("\tp.x_min > q.x_max");
            return std::nullopt;
        }
        // The point's x is also its right edge, which is not left of Q's. So it could meet Q,
        // which is no point here, only at Q's own right edge.
        if (p_.isPoint())
            return unrelated("\tP is point");
        if (q.yMin() > p.yMax() || p.yMin() > q.yMax())
            return unrelated("\tp.y_max < q.y_min || p.y_min > q.y_max");
        return relateByOutlines();
    }

private:
    Relation relatePoints() const {
        remark("\tP & Q are both points");
        const osg::Vec3f& p = p_.getVertices().front();
        const osg::Vec3f& q = q_.getVertices().front();
        if (p.x() != q.x() || p.y() != q.y())
            return Relation::None;
        // The larger z is farther away and is painted first.
        return order(p.z() > q.z());
    }

    Relation relateByOutlines() const {
        const Overlap overlap = compareSortPolys(p_, q_);
        if (overlap == Overlap::None)
            return Relation::None;
        if (overlap == Overlap::Undecided) {
            remark("\toverlap");
            return relateByPlanes();
        }
        remark(overlap == Overlap::FirstOnTop ? "\tfirst on top" : "\tsecond on top");
        // On top means painted later, so P goes first when Q, the second one compared, is on top.
        return order(overlap == Overlap::SecondOnTop);
    }

    Relation relateByPlanes() const {
        // If the first test finds both sides, the polygons are swapped and tried again, and the
        // swap turns the meaning of the answer round. Far in the first test gives P before Q; Both
        // and then Near gives the same, while Both and then Far gives Q before P. Both in each
        // test leaves the pair unrelated.
        PlaneSide side = classify(q_, p_);
        PlaneSide meansPBehind = PlaneSide::Far;
        if (side == PlaneSide::Both) {
            side = classify(p_, q_);
            meansPBehind = PlaneSide::Near;
        }
        switch (side) {
        case PlaneSide::Both: return Relation::None;
        case PlaneSide::Coplanar: return relateInOnePlane();
        default: return order(side == meansPBehind);
        }
    }

    /// Lines go over faces, and points over both.
    Relation relateInOnePlane() const {
        if ((p_.isFace() && q_.isFace()) || p_.size() == q_.size())
            return Relation::None;
        // The one with more vertices goes first: a face of 4 is painted before a line of 2, which
        // then shows on it.
        return order(p_.size() > q_.size());
    }

    PlaneSide classify(const SortPoly& polygon, const SortPoly& other) const {
        // Indexed by the value of the PlaneSide, so the texts must stand in the order of its
        // enumerators.
        constexpr const char* names[] = {"\tnear", "\tfar", "\tboth", "\tcoplanar"};
        const PlaneSide side = classifyAgainstPlane(polygon, other);
        remark(names[static_cast<int>(side)]);
        return side;
    }

    Relation order(bool pFirst) const {
        remark(pFirst ? "\tP before Q" : "\tQ before P");
        return pFirst ? Relation::PBeforeQ : Relation::QBeforeP;
    }

    Relation unrelated(const char* reason) const {
        remark(reason);
        return Relation::None;
    }

    void remark(const char* text) const {
        if (log_)
            *log_ << text;
    }

    const SortPoly& p_;
    const SortPoly& q_;
    std::ostream* log_;
};

/// The numbers from 0 to `count` - 1, that with the largest key first. Equal keys keep their order.
template <class Key>
std::vector<unsigned> rankBy(std::size_t count, Key key) {
    std::vector<std::pair<float, unsigned>> keyed(count);
    for (unsigned i = 0; i < count; ++i)
        keyed[i] = {-key(i), i};
    // Pairs compare by negated key and then by number, so ties stay in order although the sort is
    // not stable. Keys 2, 5, 5 become (-2, 0), (-5, 1), (-5, 2) and give the ranking 1, 2, 0.
    std::ranges::sort(keyed);
    std::vector<unsigned> ranking(count);
    std::ranges::transform(keyed, ranking.begin(), [](const auto& entry) { return entry.second; });
    return ranking;
}

/// Goes over the items from right to left, relates each to those after it, and gives the order that follows.
class Sweep {
public:
    explicit Sweep(const std::vector<DepthSortItem>& items)
        : items_(items),
          tree_(items.size()),
          sweep_(rankBy(items.size(), [&](unsigned i) { return items[i].polygon.getBounds().xMax(); })) {}

    /// Asks an index for the pairs whose bounds overlap: no others are ever related.
    std::vector<unsigned> buildSortRelations() {
        std::vector<BoxTree::Entry> entries;
        for (unsigned p = 0; p < sweep_.size(); ++p)
            if (!polygonAt(p).isEmpty())
                entries.push_back({polygonAt(p).getBounds(), p});
        // The index takes a copy of the entries and reorders that, so the loop below still meets
        // them in sweep order.
        const BoxTree index(entries);

        std::vector<unsigned> overlapping;
        for (const auto& [bounds, p] : entries) {
            overlapping.clear();
            // Starting at p + 1 tests each pair once, with P as the one that ends no further left,
            // which PairTest relies on.
            index.findOverlaps(bounds, p + 1, overlapping);
            // The index gives the places in no order. Sorted, they lead to relations being added
            // in the same sequence as in the logging variant.
            std::ranges::sort(overlapping);
            for (const unsigned q : overlapping)
                relate(p, q, nullptr);
        }
        return tree_.generateIndexVector();
    }

    /// Finds the same relations the slow way, so that the log also says why the other pairs have none.
    std::vector<unsigned> buildSortRelations(std::ostream& log) {
        for (unsigned p = 0; p < sweep_.size(); ++p)
            log << (p == 0 ? "" : "\n") << "poly[" << p << "] = " << polygonAt(p);

        for (unsigned p = 0; p < sweep_.size(); ++p) {
            log << "\nP = " << sweep_[p];
            if (polygonAt(p).isEmpty()) {
                log << " skip";
                continue;
            }
            for (unsigned q = p + 1; q < sweep_.size(); ++q) {
                log << "\nQ = " << sweep_[q];
                if (!relate(p, q, &log))
                    break;
            }
        }

        std::vector<unsigned> order = tree_.generateIndexVector();
        log << "\nresults = ";
        for (const unsigned index : order)
            log << ' ' << index;
        log << '\n';
        return order;
    }

private:
    const SortPoly& polygonAt(unsigned place) const { return items_[sweep_[place]].polygon; }

    /// False when neither Q nor any item after it reaches P.
    bool relate(unsigned p, unsigned q, std::ostream* log) {
        const std::optional<Relation> relation = PairTest(polygonAt(p), polygonAt(q), log).run();
        // The second number passed to the tree is that of the item to paint first. Both p and q
        // are places in the sweep and must be turned into item numbers, since the tree knows only
        // those.
        if (relation == Relation::PBeforeQ)
            tree_.addRelation(sweep_[q], sweep_[p]);
        else if (relation == Relation::QBeforeP)
            tree_.addRelation(sweep_[p], sweep_[q]);
        return relation.has_value();
    }

    // Only a reference: the items must outlive the sweep and keep their places while it runs, or
    // the numbers in sweep_ would point at other polygons.
    const std::vector<DepthSortItem>& items_;
    renderer::SortTree tree_;
    std::vector<unsigned> sweep_; ///< item numbers, by their right edges
};

// Larger z means farther, as in relatePoints, so the farthest item comes first. Items with equal
// depth keep their order.
void sortByFarthestVertex(std::vector<DepthSortItem>& items) {
    std::vector<DepthSortItem> sorted;
    sorted.reserve(items.size());
    for (const unsigned i :
         rankBy(items.size(), [&](unsigned i) { return items[i].polygon.getBounds().zMax(); }))
        sorted.push_back(items[i]);
    items = std::move(sorted);
}

} // namespace

std::vector<unsigned> computeDepthSortOrder(std::vector<DepthSortItem>& items, io_utils::DebugLogger& log) {
    if (items.empty())
        return {};
    // Must come before the Sweep is built, because that numbers the items as they then stand. It
    // reorders the caller's vector, and the numbers returned refer to the new order.
    sortByFarthestVertex(items);
    Sweep sweep(items);
    if (!log.enabled())
        return sweep.buildSortRelations();
    auto stream = log.str();
    return sweep.buildSortRelations(stream);
}

} // namespace kz::openscenegraph

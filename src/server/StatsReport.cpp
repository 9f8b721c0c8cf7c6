/*
 * Builds a text report in memory with three passes over one shared map, and writes it to the file
 * at the end. The first pass lists the peers and fills the map by top node; the second prints the
 * tree under the root and marks the peers it meets; the third lists those left unmarked. The order
 * matters, since the tree takes its cookies from the map and the last list relies on the marks.
 */
#include "server/StatsReport.h"

#include "server/OsgCommandExecutionContext.h"
#include "services/WholeFile.h"

#include <osg/Geode>

#include <sstream>
#include <utility>

namespace kz::openscenegraph {
namespace {

// What the map holds of a peer. The mark starts false and turns true once the tree walk reaches
// the node.
struct PeerEntry {
    Cookie cookie;
    bool used = false;
};
using PeersByNode = std::map<const osg::Node*, PeerEntry>;

void writeDescriptions(std::ostream& out, const osg::Node& node) {
    for (const std::string& description : node.getDescriptions())
        out << " description = " << description;
}

/// Lists the peers, and remembers them by their top nodes.
class StatsReportVisitor : public DumpStateVisitor {
public:
    StatsReportVisitor(std::ostream& out, PeersByNode& peers) : out_(out), peers_(peers) {}

    void visitClient(int clientId, CommandExecutionContext& context) override {
        out_ << "client: clientId = " << clientId << '\n';
        DumpStateVisitor::visitClient(clientId, context);
    }

private:
    void visitPeer(Cookie cookie, osg::Node* top, osg::Node* attach) override {
        out_ << (attach ? "group: " : "node:  ") << "Cookie = " << cookie.getValue() << ", r = " << top;
        if (attach)
            out_ << ", l = " << attach;
        out_ << '\n';
        // A null node is listed above but not kept, because the last section dereferences the
        // keys. When two peers share a top node, the first cookie stays.
        if (top)
            peers_.try_emplace(top, PeerEntry{cookie});
    }

    std::ostream& out_;
    PeersByNode& peers_;
};

/// Prints the tree down to its geodes, and marks the peers that it meets as used.
class MyNodeVisitor : public osg::NodeVisitor {
public:
    // Children that a switch has turned off are walked too, so their peers do not end up among the
    // unused.
    MyNodeVisitor(std::ostream& out, PeersByNode& peers)
        : NodeVisitor(TRAVERSE_ALL_CHILDREN), out_(out), peers_(peers) {}

    void apply(osg::Group& group) override {
        describe("Group ", group) << " {\n";
        indent_ += "  ";
        // The children print two spaces deeper, and the indent shrinks again before the closing
        // brace so that it lines up with its group.
        traverse(group);
        indent_.resize(indent_.size() - 2);
        out_ << indent_ << "}\n";
    }

    // Does not traverse, so nothing below a geode is printed.
    void apply(osg::Geode& geode) override { describe("Geode ", geode) << '\n'; }
    void apply(osg::Node& node) override { describe("other Node ", node) << '\n'; }

private:
    // Leaves the line open and returns the stream, as a group still adds its brace and the other
    // kinds a line end.
    std::ostream& describe(const char* kind, const osg::Node& node) {
        out_ << indent_ << kind << &node;
        if (const auto peer = peers_.find(&node); peer != peers_.end()) {
            out_ << " cookie = " << peer->second.cookie.getValue();
            writeDescriptions(out_, node);
            peer->second.used = true;
        }
        if (node.getStateSet() && !node.getStateSet()->getAttributeList().empty()) {
            // The first attribute gets the opening text and each later one a comma, as in:
            // attributes = [Material, BlendFunc ]
            const char* separator = " attributes = [";
            for (const auto& [type, attribute] : node.getStateSet()->getAttributeList())
                out_ << std::exchange(separator, ", ") << attribute.first->className();
            out_ << " ]";
        }
        return out_;
    }

    std::ostream& out_;
    PeersByNode& peers_;
    std::string indent_;
};

void writeHeading(std::ostream& out, std::string_view heading) {
    out << '\n' << heading << '\n' << std::string(heading.size(), '-') << '\n';
}

} // namespace

void writeStatsReport(SceneServerImpl& server, osg::Node& root, const std::string& fileName) {
    std::ostringstream out;
    PeersByNode peers;
    StatsReportVisitor lister(out, peers);
    server.acceptServerStateVisitor(lister);

    writeHeading(out, "Scene tree");
    MyNodeVisitor printer(out, peers);
    root.accept(printer);

    writeHeading(out, "Unused nodes");
    // The map is ordered by address, so the order of this list can differ from run to run.
    for (const auto& [node, peer] : peers) {
        if (!peer.used) {
            out << "Cookie = " << peer.cookie.getValue() << ", ptr = " << node;
            writeDescriptions(out, *node);
            out << '\n';
        }
    }
    // Part of the format, though no command registers an attribute.
    writeHeading(out, "Unused attributes");

    services::writeWholeFile(fileName, out.view());
}

} // namespace kz::openscenegraph

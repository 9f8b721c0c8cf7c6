// Sends a server random edits, many with bad cookies, between resizes and restarts. It must refuse the edits
// that the model refuses, and draw, paint and hit what the model holds.

#include "Cases.h"
#include "Require.h"
#include "TreeModel.h"
#include "canvas/ZEPHCanvas.h"
#include "graphics/Scene.h"

#include <functional>

namespace fuzz {
namespace {

using namespace graphics::scene;
using gui_objects::Cookie;
using Kind = TreeModel::Kind;
using NodePtr = TreeModel::NodePtr;

constexpr int stepsPerCase = 300;
constexpr Color4b background{255, 255, 255};

/// Each leaf covers some columns of the canvas in a colour of its own, so a picture tells which leaves are in
/// the scene, and in what order. The cameras' viewport stays the same, and fits every size of the canvas.
constexpr int numColumns = 8, columnWidth = 4, viewWidth = numColumns * columnWidth, viewHeight = 8;

// Keeps a server's scene and a TreeModel in step by sending each edit to both. The model's verdict
// says whether the server should have reported an error, and its tree says what the canvas should
// show. Nodes are named by the cookies that the client hands out, which the model takes over.
class Editor {
public:
    explicit Editor(Dice& dice) : dice_(dice) {
        client_.setRGBAColor(background);
        // The range of depth from 1 to 3 has the leaves, at z = -2, in its middle.
        camera_.setProjectionMatrix(Matrix4x4d::createOrthographic(0, numColumns, 0, 1, 1, 3));
        state_.viewport = Rectangle2d::fromSize(1, 1, viewWidth, viewHeight);
        // Puts the camera's settings into `state_`, which every later `create` passes on.
        camera_.enter(state_);
    }

    void step() {
        // The cookies are picked anew for each step, whichever edit follows, and any of them may
        // be a bad one.
        const Cookie group = anyGroup(), child = anyChildOf(group), loose = anyLooseNode(group);
        // 5 and ~0u will often lie past the end of a list of children, while 0 comes up twice as
        // often as the others.
        const unsigned index = dice_.oneOf({0u, 0u, 1u, 2u, 5u, ~0u});
        // Inserting takes six of the twenty numbers and creating leaves three, so that the tree
        // grows despite the edits that take it apart.
        switch (dice_.between(0, 19)) {
        case 0: return create(camera_, Kind::Camera);
        case 1: return create(group_, Kind::Group);
        case 2:
        case 3:
        case 4: return createLeaf();
        case 5: return edit(&TreeModel::destroyNodePeer, &kz::SceneClient::destroyNodePeer, anyCookie());
        case 6: return edit(&TreeModel::removeChild, &kz::SceneClient::removeChild, group, child);
        case 7: return edit(&TreeModel::replaceChild, &kz::SceneClient::replaceChild, group, child, loose);
        case 8:
            return edit(&TreeModel::reparentChildren, &kz::SceneClient::reparentChildren, group, anyGroup());
        case 9:
        case 10: return editCameras(index);
        case 11: return disturb();
        case 12:
        case 13: return compare();
        default: return edit(&TreeModel::insertChild, &kz::SceneClient::insertChild, group, loose, index);
        }
    }

private:
    // Covers the columns from `firstColumn` up to, but without, `endColumn`.
    struct Leaf {
        Quadrilateral face;
        Color4b color;
        int firstColumn, endColumn;
    };

    /// Mostly a peer that suits; else one that is gone, or a cookie that never named one.
    Cookie pick(const std::function<bool(const NodePtr&)>& suits) {
        std::vector<Cookie> suitable, unknown{Cookie(), Cookie(-1), Cookie(1), Cookie(INT64_MAX)};
        // `created_` also holds cookies of destroyed peers; the model no longer finds those, so
        // they join the bad ones.
        for (const Cookie cookie : created_) {
            if (const NodePtr node = model_.find(cookie); !node)
                unknown.push_back(cookie);
            else if (suits(node))
                suitable.push_back(cookie);
        }
        // `unknown` starts with four entries, so there is always something to choose from, even
        // before the first peer exists.
        return dice_.oneOf(suitable.empty() || dice_.chance(0.05) ? unknown : suitable);
    }

    Cookie anyCookie() {
        return pick([](const NodePtr&) { return true; });
    }
    // Cameras count as groups here. One time in ten any cookie will do, which may name a leaf that
    // cannot take children.
    Cookie anyGroup() {
        return dice_.chance(0.1) ? anyCookie() : pick([](const NodePtr& n) { return n->kind != Kind::Leaf; });
    }
    Cookie anyChildOf(Cookie group) {
        // Null if the group is unknown. The comparison below then holds for the nodes without a
        // parent.
        const NodePtr parent = model_.find(group);
        return dice_.chance(0.1) ? anyCookie()
                                 : pick([&](const NodePtr& n) { return n->parent.lock() == parent; });
    }
    /// The model is a tree, so a node that has a parent is offered only where it would close a cycle.
    Cookie anyLooseNode(Cookie group) {
        return pick([&](const NodePtr& node) {
            return (node->parent.expired() && node->kind != Kind::Camera) ||
                   TreeModel::leadsTo(node, model_.find(group));
        });
    }
    Cookie anyCamera(bool listed) {
        // Rolled once, before the search, so the answer is the same for all nodes. If it is true,
        // nodes of other kinds join the suitable cameras.
        const bool wrongKind = dice_.chance(0.1);
        return pick([&](const NodePtr& node) {
            // A camera in the scene has the root as its parent, so a living parent means that it
            // is listed.
            return node->kind == Kind::Camera ? node->parent.expired() != listed : wrongKind;
        });
    }

    // The same Camera or Group object serves for many peers: each call makes a new one with a
    // cookie of its own. The model has to learn of that cookie before any edit uses it.
    void create(SceneNode& object, Kind kind) {
        created_.push_back(object.doCreate(client_, state_));
        model_.create(created_.back(), kind);
    }

    void createLeaf() {
        auto leaf = std::make_unique<Leaf>();
        // Leaves are never taken out of `leaves_`, so its size numbers them: the third leaf gets a
        // red of 2. A green of 100 sets them apart from the white background.
        leaf->color = {static_cast<std::uint8_t>(leaves_.size()), 100, 0};
        leaf->firstColumn = dice_.between(0, numColumns - 1);
        // May lie past the last column: a leaf that starts at 7 can end at 10. compare looks only
        // at the columns in view.
        leaf->endColumn = leaf->firstColumn + dice_.between(1, 3);
        const double left = leaf->firstColumn, right = leaf->endColumn;
        leaf->face.setVertices({{left, 0, -2}, {left, 1, -2}, {right, 1, -2}, {right, 0, -2}});
        leaf->face.setColor(leaf->color);
        // Registered before the face is created, so that a hit on the peer can be traced to this
        // object. Its address must therefore stay the same.
        leaf->face.setSceneNodeID(client_.registerPeerOwner(&leaf->face));
        create(leaf->face, Kind::Leaf);
        // The key is the cookie that `create` has just added. Moving the pointer leaves the Leaf
        // where it is, so the registered address stays valid.
        leaves_[created_.back()] = std::move(leaf);
    }

    // Applies one edit with the same arguments to the client and to the model. The model's
    // function returns whether the edit is sound.
    template <class ModelEdit, class ClientEdit, class... Arguments>
    void edit(ModelEdit onModel, ClientEdit onClient, const Arguments&... arguments) {
        std::invoke(onClient, client_, arguments...);
        expect(std::invoke(onModel, model_, arguments...));
    }

    void editCameras(unsigned index) {
        const Cookie listed = anyCamera(true), loose = anyCamera(false);
        if (dice_.chance(0.6)) {
            // The client's call takes one argument more than the model's, so `edit` cannot make
            // both calls here or in the next branch.
            client_.insertCamera(loose, index, false);
            expect(model_.insertCamera(loose, index));
        } else if (dice_.chance()) {
            client_.replaceCamera(listed, loose, false);
            expect(model_.replaceCamera(listed, loose));
        } else {
            std::vector<Cookie> order;
            // Inserting each camera at a random place, the end included, shuffles the list.
            for (const NodePtr& camera : model_.getRoot().children)
                order.insert(order.begin() + dice_.between(0, order.size()), camera->cookie);
            // Adds a cookie that is not among the listed cameras, and leaves it to the model to
            // judge the result.
            if (dice_.chance(0.3))
                order.push_back(loose);
            edit(&TreeModel::reorderCameras, &kz::SceneClient::reorderCameras, order);
        }
    }

    void expect(bool accepted) {
        // Waits for the server, so that reports on this edit are in before they are taken. Taking
        // them also clears them, so the next edit is judged by its own reports alone.
        canvas_.finish();
        const std::vector<services::Report> reports = takeReports();
        // An `if` rather than a condition for `require`, because `reports.front()` may be
        // evaluated only when there is a report.
        if (accepted && !reports.empty())
            require(false, "A sound edit was refused: ", reports.front());
        require(accepted || !reports.empty(), "A bad edit was not reported");
    }

    void disturb() {
        using enum kz::ZEPHCanvas::Restart;
        if (dice_.chance(0.4)) {
            canvas_.restart(dice_.oneOf({SameContext, SameContext, NewContext}));
        } else {
            // Tries odd sizes first, such as 0 by 100, and draws a frame at whatever size results.
            // The resize after that makes the canvas large enough again for compare.
            resizeOrBeRefused(dice_.oneOf({-1, 0, 1, 100}), dice_.oneOf({-1, 0, 1, 100}));
            canvas_.drawFrame();
            const int width = viewWidth + dice_.between(0, 20);
            canvas_.resize(width, viewHeight + dice_.between(0, 20));
        }
        // Neither a restart nor a resize, refused or not, may leave a report behind.
        expect(true);
    }

    /// A negative side is refused, and the canvas keeps its size.
    void resizeOrBeRefused(int width, int height) {
        const bool sound = width >= 0 && height >= 0;
        try {
            canvas_.resize(width, height);
            require(sound, "A canvas took the size ", width, " x ", height);
        } catch (const kz::CanvasSizeException&) {
            require(!sound, "A canvas refused the size ", width, " x ", height);
        }
    }

    /// The last leaf that covers the column, if any.
    const Leaf* findTopLeaf(const TreeModel::Node& node, int column) const {
        if (node.kind == Kind::Leaf) {
            const Leaf& leaf = *leaves_.at(node.cookie);
            return leaf.firstColumn <= column && column < leaf.endColumn ? &leaf : nullptr;
        }
        // Goes backwards because later children are drawn over earlier ones, so the first match is
        // the one on top.
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            if (const Leaf* leaf = findTopLeaf(**child, column))
                return leaf;
        return nullptr;
    }

    // Checks every column in three ways against the model: the captured frame, the printed image
    // and the hit test. The model's topmost leaf gives the expected colour and object; with no
    // leaf there, the background and null are expected.
    void compare() {
        const gui_objects::Image drawn = canvas_.capture(), painted = canvas_.printToImage();
        for (int column = 0; column < numColumns; ++column) {
            const Leaf* top = findTopLeaf(model_.getRoot(), column);
            const Color4b color = top ? top->color : background;
            // The middle of the column, away from its edges: column 3 is looked at in x = 14.
            const int x = column * columnWidth + columnWidth / 2, y = viewHeight / 2;
            require(drawn.at(x, y) == color, "Column ", column, " is drawn wrong");
            require(painted.at(x, y) == color, "Column ", column, " is painted wrong");
            require(canvas_.hitTest({x, y, x, y}).node == (top ? &top->face : nullptr), "Column ", column,
                    " is hit wrong");
        }
        // Drawing, printing and hit testing must not have reported anything either.
        expect(true);
    }

    Dice& dice_;
    kz::ZEPHCanvas canvas_{{.width = viewWidth, .height = viewHeight}};
    // Refers into `canvas_`, which must therefore be declared before it.
    kz::SceneClient& client_ = canvas_.getClient();
    kz::UpdateState state_;
    Camera camera_;
    Group group_;

    TreeModel model_;
    // Never shrinks: the cookies of destroyed peers are kept to be tried again as bad ones.
    std::vector<Cookie> created_;
    std::map<Cookie, std::unique_ptr<Leaf>> leaves_;
};

} // namespace

void runCase(Dice& dice) {
    // Each case gets a canvas and a model of its own. They are gone when this returns, before
    // `main` counts the arrays that are still alive.
    Editor editor(dice);
    for (int step = 0; step < stepsPerCase; ++step)
        editor.step();
}

} // namespace fuzz

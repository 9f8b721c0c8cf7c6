/*
 * Prints the matrices of a scene graph as nested text while a visitor walks it. Each of the three
 * overrides writes its heading and matrices, then walks its children between braces; other nodes
 * print nothing, but the walk goes on through them.
 */
#include "server/TransformDump.h"

#include <osg/Camera>
#include <osg/MatrixTransform>
#include <osg/Projection>

#include <ostream>

namespace kz::openscenegraph {
namespace {

class FindTransformsVisitor : public osg::NodeVisitor {
public:
    explicit FindTransformsVisitor(std::ostream& out) : NodeVisitor(TRAVERSE_ALL_CHILDREN), out_(out) {}

    void apply(osg::Camera& camera) override {
        out_ << "apply(osg::Camera) \n";
        write("projection", camera.getProjectionMatrix());
        write("view", camera.getViewMatrix());
        writeChildren(camera);
    }

    void apply(osg::MatrixTransform& transform) override {
        out_ << "apply(osg::MatrixTransform) \n";
        write("matrix", transform.getMatrix());
        writeChildren(transform);
    }

    void apply(osg::Projection& projection) override {
        out_ << "apply(osg::Projection)\n";
        write("matrix", projection.getMatrix());
        writeChildren(projection);
    }

private:
    // One line per matrix, row by row; an identity starts with {{ 1, 0, 0, 0},{ 0, 1, 0, 0}. OSG
    // multiplies row vectors, so a translation stands in the last row.
    void write(const char* name, const osg::Matrixd& m) {
        out_ << name << " = {";
        for (int row = 0; row < 4; ++row)
            out_ << (row > 0 ? ",{ " : "{ ") << m(row, 0) << ", " << m(row, 1) << ", " << m(row, 2) << ", "
                 << m(row, 3) << '}';
        out_ << "}\n";
    }

    void writeChildren(osg::Node& node) {
        out_ << "{\n";
        traverse(node);
        out_ << "}\n";
    }

    std::ostream& out_;
};

} // namespace

// The visitor keeps a reference to the stream, which must outlive it.
osg::ref_ptr<osg::NodeVisitor> makeTransformDumpVisitor(std::ostream& out) {
    return new FindTransformsVisitor(out);
}

} // namespace kz::openscenegraph

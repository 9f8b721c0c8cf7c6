/*
 * Grows a random scene tree under a figure, one camera per call. `add` creates a node in its
 * parent, fills it with drawn values and, if its class can hold children, adds some through member
 * functions picked at random, which lead back to `add`. The `fill` overloads follow the class
 * hierarchy: the base's part runs first and may return the element counts from which the derived
 * part sizes its own arrays. `Values` may still make a value out of range or an array of the wrong
 * shape. `depth_` is what ends the recursion.
 */
#include "RandomFigure.h"

#include "Values.h"
#include "graphics/ClassObjects.h"

namespace fuzz {
namespace {

using namespace graphics::scene;
using namespace graphics::primitive::world;
using graphics::primitive::world::Text;

/// One `fill` for each class, which begins with that of its base.
class Builder {
public:
    Builder(Dice& dice, bool withDashes) : dice_(dice), any_(dice), withDashes_(withDashes) {}

    // `fill` is chosen by the static type, so a class without an overload of its own takes that of
    // its nearest base: `LineLoop` that of `LinePrimitive`, `Polygon` that of `FacePrimitive`.
    template <class Node>
    void add(ParentNode& parent) {
        Node& node = parent.add<Node>();
        node.setVisible(dice_.chance(0.97));
        node.setHitTest(dice_.chance(0.9));
        fill(node);
        // This has to be decided at compile time, since a leaf class does not convert to the
        // `ParentNode&` that `addChildren` takes.
        if constexpr (std::is_base_of_v<ParentNode, Node>)
            addChildren(node);
    }

private:
    // The outermost camera is at depth 1 and gets 1 to 6 children here, parents at depths 2 to 4
    // get 1 or 2, and a parent at depth 5 gets none. The condition raises the depth even when the
    // limit is hit, so it must be lowered in either case.
    void addChildren(ParentNode& parent) {
        constexpr int maxDepth = 4;
        if (++depth_ <= maxDepth)
            for (int count = dice_.between(1, depth_ == 1 ? 6 : 2); count > 0; --count)
                (this->*anyKind())(parent);
        --depth_;
    }

    using Kind = void (Builder::*)(ParentNode&);
    // `add<Node>`, `addModelFile` and `addVolume` share one signature, so one pointer type covers
    // them all. A nested camera is rare and counts toward the depth like any other parent.
    Kind anyKind() {
        using B = Builder;
        if (dice_.chance(0.01))
            return &B::add<Camera>;
        return dice_.oneOf<Kind>({&B::add<ClipNode>, &B::add<DataSpace>, &B::add<Pixmap>, &B::add<Group>,
                                  &B::add<Transform>, &B::add<LightSource>, &B::add<LineStrip>,
                                  &B::add<LineLoop>, &B::add<Marker>, &B::addModelFile,
                                  &B::add<CompositeMarker>, &B::add<Point>, &B::add<Polygon>,
                                  &B::add<Quadrilateral>, &B::add<ScissorRectangleClipNode>, &B::add<Text>,
                                  &B::add<CompositeText>, &B::add<TriangleStrip>, &B::addVolume});
    }

    // Gives at least 1. A caller that wants zero too subtracts 1, so `upTo(20) - 1` gives 0 to 19.
    std::size_t upTo(int most) { return dice_.between(1, most); }

    // Without dashes `lookAt` requires two frames to be equal, so lines must then be solid.
    LineStyle lineStyle() { return withDashes_ ? any_.upTo(LineStyle::None) : LineStyle::Solid; }

    // Wild values apart, the shift is at most 0.3 along each axis, which keeps objects near the
    // origin.
    Matrix4x4d placement() {
        const Matrix4x4d shift = Matrix4x4d::createTranslation(any_.point() * 0.3);
        return any_.matrix(shift * Matrix4x4d::createRotation({1, 2, 3}, dice_.within(-3, 3)));
    }

    void fill(Camera& camera) {
        // Without the extra placement, a distance of 4 puts the objects around the origin in front
        // of the eye, while at 0.5 a vertex with z = 1 lies behind it, so primitives that cross
        // the near plane come up too.
        camera.setViewMatrix(Matrix4x4d::createTranslation({0, 0, -dice_.oneOf({0.5, 4.0, 4.0})}) *
                             (dice_.chance() ? placement() : Matrix4x4d()));
        camera.setProjectionMatrix(any_.matrix(dice_.chance()
                                                   ? Matrix4x4d::createPerspective(0.6, 1, 0.1, 10)
                                                   : Matrix4x4d::createOrthographic(-1, 1, -1, 1, 0.1, 10)));
        // The rectangle can reach from -5 to 60, past the 48 by 36 canvas of `runCase`.
        if (dice_.chance(0.3))
            camera.setViewport(any_.rectangle());
        camera.setDepthSort(dice_.chance());
        camera.setTransparencyMethod(any_.upTo(TransparencyMethod::DepthPeeling));
        camera.setNearFarSource(any_.upTo(NearFarSource::Primitives));
        camera.setAmbientLightColor(any_.color());
        // `fill` runs before `addChildren`, so these lights come on top of the children picked
        // there.
        for (int lights = dice_.oneOf({0, 0, 0, 1, 1, 1, 2, 10}); lights > 0; --lights)
            add<LightSource>(camera);
    }

    // Nothing to set, but `add<Group>` needs an overload to call.
    void fill(Group&) {}
    void fill(Transform& transform) { transform.setMatrixValue(placement()); }
    void fill(DataSpace& space) { space.setDataToWorldMatrix(placement()); }
    void fill(ScissorRectangleClipNode& scissor) { scissor.setPosition(any_.rectangle()); }
    void fill(CompositeMarker& marker) { marker.setAnchor(any_.vertices(upTo(3))); }
    void fill(CompositeText& text) { text.setUnits(any_.upTo(TextUnits::Data)); }

    // The upper corner is 1 plus a number from -1 to 1, so 0 to 2 on each axis, and the box is not
    // inverted unless a value is wild. Otherwise the position is a 3 by 2 array, or one of 4 rows
    // and 1 to 7 columns.
    void fill(ClipNode& clip) {
        if (dice_.chance(0.3))
            clip.setBox(Point3d{-1, -1, -1}, Point3d{1, 1, 1} + any_.point());
        else
            clip.setPosition(dice_.chance(0.2) ? any_.vertices(2) : any_.singles({4, upTo(7)}, -0.5, 1));
    }

    void fill(LightSource& light) {
        light.setKind(any_.upTo(LightKind::None));
        light.setPosition(any_.point());
        light.setColor({any_.number(0, 1), any_.number(0, 1), any_.number(0, 1), 1});
    }

    void fill(Pixmap& pixmap) {
        pixmap.setColorData(any_.bytes({4, upTo(9), upTo(9)}));
        pixmap.setPosition(any_.vertices(1));
    }

    // What the base's `fill` hands on for sizing further arrays: with 12 vertices and 5 indices,
    // `vertices` is 12 and `used` is 5.
    struct Counts {
        std::size_t vertices;
        std::size_t used; ///< differs where there are indices
    };

    void fill(Primitive& primitive, std::size_t numVertices) {
        primitive.setVertexData(any_.vertices(numVertices));
        primitive.setLayer(dice_.chance(0.7) ? Layer::Middle : any_.upTo(Layer::Front));
        primitive.setClipping(dice_.chance(0.8));
        primitive.setPickableParts(any_.upTo(PickableParts::All));
    }

    Counts fill(IndexedPrimitive& primitive) {
        // 12 divides evenly by 1, 2, 3 and 4, so points, lines, triangles and quadrilaterals all
        // come out whole. The other counts, 0 to 19, bring remainders and empty data.
        const auto count = [&] { return dice_.chance() ? 12 : upTo(20) - 1; };
        Counts counts{count()};
        fill(primitive, counts.vertices);
        const bool indexed = dice_.chance(0.3);
        // The number of indices does not depend on that of the vertices, so some vertices may go
        // unused and others be used repeatedly.
        counts.used = indexed ? count() : counts.vertices;
        if (indexed)
            primitive.setVertexIndices(any_.indices(counts.used, counts.vertices));
        return counts;
    }

    // `verticesEach` is the size of one primitive where there are no strips: 12 used vertices make
    // 6 primitives of 2.
    void fill(GeometryPrimitive& geometry, std::size_t verticesEach) {
        const Counts counts = fill(static_cast<IndexedPrimitive&>(geometry));
        std::size_t numPrimitives = counts.used / verticesEach;
        // With 12 used vertices the guess is 8 to 11, or else 12, 6 or 4. The `min` keeps the
        // unsigned subtraction from wrapping when fewer than 4 are used.
        if (dice_.chance()) {
            geometry.setStripData(any_.strips(counts.used));
            // How many primitives the strips hold depends on their kind, so this is a guess.
            numPrimitives =
                dice_.oneOf({counts.used - std::min(counts.used, upTo(4)), counts.used / upTo(3)});
        }
        // Serves colors and normals alike. Interpolated data follows `vertices`, not `used`,
        // because indices pick from data stored once per vertex.
        const auto countFor = [&](ColorBinding binding) {
            return binding == ColorBinding::Interpolated ? counts.vertices
                   : binding == ColorBinding::Discrete   ? numPrimitives
                                                         : 1;
        };

        const ColorType type = any_.upTo(ColorType::TextureMapped);
        const bool textured = type == ColorType::Colormapped || type == ColorType::TextureMapped;
        const ColorBinding binding = textured && dice_.chance(0.9) ? ColorBinding::Interpolated
                                                                   : any_.upTo(ColorBinding::Interpolated);
        // Untextured types get 2 as well, which matters only for the texture they are occasionally
        // given below.
        const std::size_t numAxes = type == ColorType::Colormapped ? 1 : 2;
        geometry.setColorType(type);
        geometry.setColorBinding(binding);
        // Texture coordinates run past both ends of 0 to 1, so lookups beyond the image's edge
        // occur. Plain colors take four bytes each.
        geometry.setColorData(textured ? any_.singles({numAxes, countFor(binding)}, -0.2, 1.2)
                                       : any_.bytes({4, countFor(binding)}));
        if (dice_.chance(textured ? 0.95 : 0.05))
            geometry.setTexture(anyTexture(numAxes));

        const NormalBinding normals = any_.upTo(NormalBinding::Interpolated);
        geometry.setNormals(normals, any_.vertices(countFor(normals)));
        geometry.setReflectance({any_.number(0, 1), any_.number(0, 1), any_.number(0, 1), any_.number(1, 200),
                                 any_.number(0, 1)});
    }

    std::shared_ptr<Texture> anyTexture(std::size_t numAxes) {
        const ArrayBase image = numAxes == 1 ? any_.bytes({4, upTo(9)}) : any_.bytes({4, upTo(9), upTo(9)});
        return std::make_shared<Texture>(image, dice_.chance());
    }

    void fill(Point& point) {
        fill(static_cast<GeometryPrimitive&>(point), 1);
        point.setPointSize(any_.number(1, 12));
    }

    void fill(LinePrimitive& line) {
        fill(static_cast<GeometryPrimitive&>(line), 2);
        // The upper bound is drawn first, so thin lines, down to a width of 0, are as much a case
        // as thick ones.
        line.setLineWidth(any_.number(0, dice_.oneOf({1, 12})));
        line.setLineStyle(lineStyle());
        line.setLineJoin(any_.upTo(LineJoin::Round));
        line.setAlignVertexCenters(dice_.chance());
        line.setWideLineRenderer(any_.upTo(WideLineRenderer::Hardware));
    }

    void fill(LineStrip& line) {
        // The cast selects the base's overload. Without it this function would call itself without
        // end.
        fill(static_cast<LinePrimitive&>(line));
        line.setLineCap(any_.upTo(LineCap::Round));
    }

    void fill(FacePrimitive& face) {
        // This overload serves several classes and sees only a `FacePrimitive`, so the run-time
        // type has to tell triangles, with 3 vertices, from the shapes with 4.
        fill(static_cast<GeometryPrimitive&>(face), dynamic_cast<TriangleStrip*>(&face) ? 3 : 4);
        face.setBackFaceCulling(any_.upTo(FaceCulling::Back));
        face.setTwoSidedLighting(dice_.chance());
        face.setFaceOffsetBias(any_.number(0, 0.001));
        face.setFaceOffsetFactor(any_.number(0, 2));
    }

    void fill(Marker& marker) {
        const Counts counts = fill(static_cast<IndexedPrimitive&>(marker));
        // Asks for one color for the whole object or one for each used vertex, so 5 indices into
        // 12 vertices need 5 colors. The type is drawn apart from the data, which is requested as
        // bytes in either case, so the two can disagree.
        const auto colors = [&] {
            const ColorBinding binding = any_.upTo(ColorBinding::Interpolated);
            const std::size_t count = binding == ColorBinding::Object ? 1 : counts.used;
            return Marker::Colors{binding, any_.upTo(ColorType::TextureMapped), any_.bytes({4, count})};
        };
        marker.setStyle(dice_.chance(0.2) ? PrimMarkerStyle::Dot : any_.upTo(PrimMarkerStyle::None));
        marker.setSize(any_.number(0, 30));
        marker.setLineWidth(any_.number(0, 4));
        if (dice_.chance())
            marker.setEdgeColors(colors());
        if (dice_.chance())
            marker.setFaceColors(colors());
        marker.setClipByCenter(dice_.chance());
        marker.setAlignVertexCenters(dice_.chance());
    }

    void fill(Text& text) {
        const std::size_t count = upTo(3);
        // Usually there is a position for each string. Otherwise a single position goes with up to
        // 3 strings.
        fill(text, dice_.chance(0.7) ? count : 1);
        text.setStringData(any_.strings(count));
        text.setFont({dice_.chance(0.9) ? "DejaVu Sans" : any_.text(), static_cast<float>(any_.number(4, 20)),
                      any_.upTo(FontWeightType::Bold), any_.upTo(FontAngleType::Italic)});
        text.setFontSmoothing(dice_.chance());
        text.setInterpreter(any_.upTo(TextInterpreter::Formula));
        text.setRotation(dice_.chance() ? 0 : any_.number(-400, 400));
        // Drawn in a statement of its own because C++ leaves open in which order a call evaluates
        // its arguments, so two draws in one call could trade places between compilers.
        const auto horizontal = any_.upTo(HorizontalAlignment::Right);
        text.setAlignment(horizontal, any_.upTo(VerticalAlignment::Bottom));
        for (const auto setColor : {&Text::setColor, &Text::setBackgroundColor, &Text::setEdgeColor})
            if (dice_.chance())
                (text.*setColor)(any_.color());
        text.setMargin(any_.number(0, 5));
        text.setLineWidth(any_.number(0, 4));
        text.setLineStyle(lineStyle());
        text.setKeepScissorTest(dice_.chance());
    }

    // Built by class name and property values rather than by typed setters. One file name in ten
    // is arbitrary text instead of the model's path.
    void addModelFile(ParentNode& parent) {
        graphics::PropertyValues values{
            {"FileName", makeString(dice_.chance(0.9) ? FUZZ_FOLDER "/tetrahedron.obj" : any_.text())},
            {"Color", dice_.chance() ? any_.bytes({4, 1}) : any_.doubles({1, 3}, 0, 1)}};
        for (const char* name : {"AmbientStrength", "DiffuseStrength", "SpecularStrength", "SpecularExponent",
                                 "SpecularColorReflectance"})
            values.emplace_back(name, any_.doubles({1, 1}, 0, 1));
        addByName(parent, "ModelFile", values);
    }

    // The two ends of each limit are drawn independently, so the first can exceed the second.
    void addVolume(ParentNode& parent) {
        addByName(parent, "Volume",
                  {{"XLim", any_.doubles({1, 2}, -1, 1)},
                   {"YLim", any_.doubles({1, 2}, -1, 1)},
                   {"ZLim", any_.doubles({1, 2}, -1, 1)},
                   {"Data", any_.bytes({upTo(5), upTo(5), upTo(5)})},
                   {"TransferFunction", any_.bytes({4, 256})}});
    }

    /// A property that refuses its value keeps its default.
    static void addByName(ParentNode& parent, const char* className, const graphics::PropertyValues& values) {
        // The object is in the tree before any value is tried, so it stays there even if all of
        // them are refused.
        SceneNode& object = graphics::addObject(parent, className);
        for (const auto& [name, value] : values) {
            // Caught inside the loop, so that one refusal does not keep later properties from
            // being set. Exceptions other than `IUserException` pass through.
            try {
                graphics::setProperty(object, name, value);
            } catch (const fl::except::IUserException&) {
            }
        }
    }

    Dice& dice_;
    Values any_;
    bool withDashes_;
    // How many nested `addChildren` calls are running; the outermost camera makes it 1.
    int depth_ = 0;
};

} // namespace

void addRandomCamera(graphics::Figure& figure, Dice& dice, bool withDashes) {
    // A new builder for each camera starts again at depth 0; the figure itself is not counted.
    Builder(dice, withDashes).add<Camera>(figure);
}

} // namespace fuzz

#pragma once

#include "graphics/Primitive.h"

// The primitives that are drawn as points, lines and faces.

namespace graphics::primitive::world {

/// A colormap or an image for primitives to share. It never changes.
class Texture : public kzutils::KZHandle {
public:
    /// uint8: 4 x N for a colormap, 4 x width x height for an image.
    explicit Texture(datatype::ArrayBase imageData, bool translucent = false)
        : imageData_(std::move(imageData)), translucent_(translucent) {}

    const vyArray* getImageData() const { return imageData_.getPtr(); }
    /// Whether its alpha is to be blended.
    bool isTranslucent() const { return translucent_; }

private:
    datatype::ArrayBase imageData_;
    bool translucent_;
};

/// How a surface answers to light. Strengths run from 0 to 1.
struct Reflectance {
    double ambientStrength = 0.3;
    double diffuseStrength = 0.6;
    double specularStrength = 0.9;
    double specularExponent = 10;
    double specularColorReflectance = 1; ///< 1: highlights have the light's colour; 0: the object's
};

/// What points, lines and faces have in common. Black until coloured; lit only with normals and a light.
class GeometryPrimitive : public IndexedPrimitive {
public:
    datatype::ColorBinding getColorBinding() const { return colorBinding_; }
    void setColorBinding(datatype::ColorBinding binding) { set(colorBinding_, binding); }
    datatype::ColorType getColorType() const { return colorType_; }
    void setColorType(datatype::ColorType type) { set(colorType_, type); }
    /// True colours are 4 x N uint8, places in a colormap 1 x N single, texture coordinates 2 x N single.
    const datatype::PrimitiveColorData& getColorData() const { return colorData_; }
    void setColorData(datatype::PrimitiveColorData data) { set(colorData_, std::move(data)); }
    /// Empty without a texture.
    ombix::COSInterfacePtr getTexture() const { return texture_ ? texture_->getCOSReference() : nullptr; }
    void setTexture(std::shared_ptr<const Texture> texture) { set(texture_, std::move(texture)); }

    /// Each of these sets binding, type and data together.
    void setColor(gui_objects::Color4b color) { setColors(datatype::ColorBinding::Object, {color}); }
    void setColors(datatype::ColorBinding binding, const std::vector<gui_objects::Color4b>& colors);
    void setColormapped(const std::vector<float>& places, std::shared_ptr<const Texture> colormap);
    void setTextureMapped(const std::vector<std::array<float, 2>>& coordinates,
                          std::shared_ptr<const Texture> image);

    datatype::NormalBinding getNormalBinding() const { return normalBinding_; }
    /// 3 x N single, pointing out of the front of the faces.
    const datatype::ArrayBase& getNormalData() const { return normalData_; }
    void setNormals(datatype::NormalBinding binding, datatype::ArrayBase data);

    const Reflectance& getReflectance() const { return reflectance_; }
    void setReflectance(const Reflectance& reflectance) { set(reflectance_, reflectance); }

    /// uint32: where each strip starts among the vertices used, from 1, and then where one more would.
    /// Without it the vertices form separate segments or faces. Points and polygons ignore it.
    const datatype::ArrayBase& getStripData() const { return stripData_; }
    void setStripData(datatype::ArrayBase data) { set(stripData_, std::move(data)); }
    /// Sets the vertices and makes one strip of them.
    void setStrip(const std::vector<gui_objects::Point3d>& points);

protected:
    GeometryPrimitive();

private:
    datatype::ColorBinding colorBinding_ = datatype::ColorBinding::Object;
    datatype::ColorType colorType_ = datatype::ColorType::TrueColor;
    datatype::PrimitiveColorData colorData_;
    std::shared_ptr<const Texture> texture_;
    datatype::NormalBinding normalBinding_ = datatype::NormalBinding::None;
    datatype::ArrayBase normalData_;
    Reflectance reflectance_;
    datatype::ArrayBase stripData_;
};

class Point : public Peered<Point, GeometryPrimitive> {
public:
    static const char* getClassName() { return "Point"; }

    /// In pixels.
    float getPointSize() const { return pointSize_; }
    void setPointSize(float size) { set(pointSize_, size); }

private:
    float pointSize_ = 1;
};

class LinePrimitive : public GeometryPrimitive {
public:
    /// In points.
    double getLineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { set(lineWidth_, width); }
    datatype::LineStyle getLineStyle() const { return lineStyle_; }
    void setLineStyle(datatype::LineStyle style) { set(lineStyle_, style); }
    datatype::LineJoin getLineJoin() const { return lineJoin_; }
    void setLineJoin(datatype::LineJoin join) { set(lineJoin_, join); }
    /// Moves the vertices to pixel centres, which keeps level and upright lines sharp.
    bool getAlignVertexCenters() const { return alignVertexCenters_; }
    void setAlignVertexCenters(bool on) { set(alignVertexCenters_, on); }
    datatype::WideLineRenderer getWideLineRenderer() const { return wideLineRenderer_; }
    void setWideLineRenderer(datatype::WideLineRenderer renderer) { set(wideLineRenderer_, renderer); }

private:
    double lineWidth_ = 0.5;
    datatype::LineStyle lineStyle_ = datatype::LineStyle::Solid;
    datatype::LineJoin lineJoin_ = datatype::LineJoin::Miter;
    bool alignVertexCenters_ = false;
    datatype::WideLineRenderer wideLineRenderer_ = datatype::WideLineRenderer::Software;
};

class LineStrip : public Peered<LineStrip, LinePrimitive> {
public:
    static const char* getClassName() { return "LineStrip"; }

    datatype::LineCap getLineCap() const { return lineCap_; }
    void setLineCap(datatype::LineCap cap) { set(lineCap_, cap); }

private:
    datatype::LineCap lineCap_ = datatype::LineCap::Butt;
};

/// Each strip is closed.
class LineLoop : public Peered<LineLoop, LinePrimitive> {
public:
    static const char* getClassName() { return "LineLoop"; }
};

class FacePrimitive : public GeometryPrimitive {
public:
    static constexpr double defaultFaceOffsetBias = 0.0001;

    datatype::FaceCulling getBackFaceCulling() const { return culling_; }
    void setBackFaceCulling(datatype::FaceCulling culling) { set(culling_, culling); }
    /// Lights the back of a face with its normals reversed.
    bool isTwoSidedLighting() const { return twoSidedLighting_; }
    void setTwoSidedLighting(bool on) { set(twoSidedLighting_, on); }
    /// Faces are pushed back so that lines on them show: by the bias, and by the factor times their slope.
    double getFaceOffsetBias() const { return faceOffsetBias_; }
    void setFaceOffsetBias(double bias) { set(faceOffsetBias_, bias); }
    float getFaceOffsetFactor() const { return faceOffsetFactor_; }
    void setFaceOffsetFactor(float factor) { set(faceOffsetFactor_, factor); }

private:
    datatype::FaceCulling culling_ = datatype::FaceCulling::None;
    bool twoSidedLighting_ = false;
    double faceOffsetBias_ = defaultFaceOffsetBias;
    float faceOffsetFactor_ = 1.5f;
};

/// One face through all the vertices. It may be concave or cross itself.
class Polygon : public Peered<Polygon, FacePrimitive> {
public:
    static const char* getClassName() { return "Polygon"; }
};

class Quadrilateral : public Peered<Quadrilateral, FacePrimitive> {
public:
    static const char* getClassName() { return "Quadrilateral"; }
};

class TriangleStrip : public Peered<TriangleStrip, FacePrimitive> {
public:
    static const char* getClassName() { return "TriangleStrip"; }
};

} // namespace graphics::primitive::world

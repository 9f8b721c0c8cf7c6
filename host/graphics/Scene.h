#pragma once

#include "graphics/ClassObjects.h"
#include "graphics/Figure.h"
#include "graphics/Geometry.h"
#include "graphics/Groups.h"
#include "graphics/Marker.h"
#include "graphics/Pixmap.h"
#include "graphics/Text.h"

/// Everything that a figure is made of, under one roof: for programs that build figures.
namespace graphics::scene {

using namespace graphics::datatype;

using axis::camera::Camera;
using axis::dataspace::DataSpace;
using graphics::addObject;
using graphics::Figure;
using graphics::getProperty;
using graphics::setProperty;
using primitive::Transform;
using primitive::world::ClipNode;
using primitive::world::CompositeMarker;
using primitive::world::Group;
using primitive::world::LightSource;
using primitive::world::LineLoop;
using primitive::world::LineStrip;
using primitive::world::Marker;
using primitive::world::ParentNode;
using primitive::world::Pixmap;
using primitive::world::Point;
using primitive::world::Polygon;
using primitive::world::Quadrilateral;
using primitive::world::Reflectance;
using primitive::world::SceneNode;
using primitive::world::ScissorRectangleClipNode;
using primitive::world::Text;
using primitive::world::Texture;
using primitive::world::TriangleStrip;
using CompositeText = primitive::Text;

using gui_objects::Color4b;
using gui_objects::Matrix4x4d;
using gui_objects::Point3d;
using gui_objects::Rectangle2d;
using gui_objects::Rectangle2i;
using gui_objects::Vector3d;

} // namespace graphics::scene

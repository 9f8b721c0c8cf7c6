#pragma once

#include "graphics/SceneNode.h"

/// Scene objects of the classes that the renderer defines, "ModelFile" and "Volume". A host has no C++ class
/// for them: it makes them, and sets their properties, by name. What is refused is thrown.
namespace graphics {

using PropertyValues = std::vector<std::pair<std::string, datatype::ArrayBase>>;

/// Appends a new object. It gets the defaults of its class, then those of its ancestors, then these values.
primitive::world::SceneNode& addObject(primitive::world::ParentNode& parent, std::string_view className,
                                       const PropertyValues& values = {});

void setProperty(primitive::world::SceneNode& object, std::string_view name,
                 const datatype::ArrayBase& value);
datatype::ArrayBase getProperty(const primitive::world::SceneNode& object, std::string_view name);

/// Takes the object's properties back to their defaults.
void reset(primitive::world::SceneNode& object);

} // namespace graphics

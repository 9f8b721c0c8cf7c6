/*
 * Makes scene objects by class name and reaches their properties by name through ombix. A new
 * object takes its defaults, then runs its constructor on the given values, and joins its parent
 * only once all of that has succeeded.
 */
#include "graphics/ClassObjects.h"

#include "kzcore/Exceptions.h"
#include "kzcore/OsgPackage.h"
#include "kzcore/Renderer.h"
#include "ombix/Class.h"

namespace graphics {
namespace {

using primitive::world::SceneNode;

const ombix::COSClass& findClass(std::string_view name) {
    kz::loadRenderer();
    const ombix::COSClass* found = primitive::world::osg::getPackage().findClass(name);
    // A class without a constructor counts as unknown too, so construct() can use
    // findConstructor() unchecked.
    if (!found || !found->findConstructor())
        throw kz::KeyedException<"KORVAX:ombix", "UnknownClass">(name);
    return *found;
}

void construct(SceneNode& object, const ombix::COSClass& objectClass, const PropertyValues& values) {
    // Keeps the name arrays alive until invoke returns, since inputs holds bare pointers. Names
    // and values alternate there: two properties make four entries.
    std::vector<datatype::ArrayBase> names;
    std::vector<const vyArray*> inputs;
    for (const auto& [name, value] : values)
        inputs.insert(inputs.end(),
                      {names.emplace_back(datatype::makeString(name)).getPtr(), value.getPtr()});
    objectClass.findConstructor()->invoke(ombix::COSGetPublicClient(), {&object.getCOSReference(), 1},
                                          inputs);
}

} // namespace

SceneNode& addObject(primitive::world::ParentNode& parent, std::string_view className,
                     const PropertyValues& values) {
    const ombix::COSClass& objectClass = findClass(className);
    const auto object = std::dynamic_pointer_cast<SceneNode>(objectClass.createObject());
    try {
        object->applyClassDefaults(true);
        // The object has no parent yet, so the walk up the ancestors starts from the one passed
        // in.
        object->applyDefaultProperties(parent, true);
        construct(*object, objectClass, values);
    } catch (...) {
        object->SetupFailed(object->getCOSReference());
        throw;
    }
    parent.addChild(object);
    return *object;
}

void setProperty(SceneNode& object, std::string_view name, const datatype::ArrayBase& value) {
    ombix::setProperty(*object.getCOSReference(), name, value.getPtr());
}

datatype::ArrayBase getProperty(const SceneNode& object, std::string_view name) {
    return ombix::getProperty(*object.getCOSReference(), name);
}

void reset(SceneNode& object) {
    object.doReset(object.getCOSReference());
}

} // namespace graphics

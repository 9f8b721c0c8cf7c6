#pragma once

#include "gui_objects/Cookie.h"
#include "ombix/Object.h"
#include "services/Exceptions.h"

namespace kz {

using InvalidCookieException = fl::except::InternalException<"Invalid cookie">;
using DuplicateCookieException = fl::except::InternalException<"Duplicate cookie">;
using CookieNotFoundException = fl::except::InternalException<"Cookie not found">;
using InvalidStateException = fl::except::InternalException<"Invalid state">;
using NotASceneNodeException = fl::except::InternalException<"Not a scene node">;

/// An error of the graphics system that the user can act on.
class MsgException : public fl::except::Cloneable<MsgException, fl::except::IMsgIDException> {
public:
    using Cloneable::Cloneable;
    /// Reports the error to the user, as a warning when the catalogue calls it one, and returns. Host's
    /// thread only.
    void invoke() const;
};

/// The `MsgException` of one message. Its constructor takes the message's arguments.
template <services::FixedText Component, services::FixedText Name>
using KeyedException = fl::except::Exception<fl::except::Key<Component, Name>, MsgException>;

using NotImplementedException = KeyedException<"KORVAX:kzcore:exceptions", "NotImplemented">;

/// A property of a scene object holds something that cannot be drawn.
class PropertyException : public fl::except::Cloneable<PropertyException, MsgException> {
public:
    /// The message quotes the cause.
    PropertyException(std::string propertyName, const fl::except::IException& cause);
    /// For a fault that one text says all about; the text also stands for the property's name.
    explicit PropertyException(std::string text);

    std::string getPropertyName() const override { return propertyName_; }

private:
    std::string propertyName_;
};

/// An error together with the scene object that it concerns. It reads as its cause does.
class SceneNodeException : public fl::except::Cloneable<SceneNodeException, MsgException> {
public:
    /// Keeps a copy of the cause. Throws `NotASceneNodeException` when the object is gone.
    SceneNodeException(ombix::COSInterfacePtr object, const MsgException& cause);

    const ombix::COSInterfacePtr& getObject() const { return object_; }
    const MsgException& getCause() const { return static_cast<const MsgException&>(*cause_); }
    std::string getPropertyName() const override { return getCause().getPropertyName(); }

private:
    ombix::COSInterfacePtr object_;
    std::shared_ptr<const fl::except::IException> cause_;
};

/// An error of the rendering side. It is a plain value, which travels to the client in an `ExceptionEvent`;
/// subclasses add nothing but a constructor.
class RenderingException : public fl::except::Cloneable<RenderingException, fl::except::IException> {
public:
    RenderingException(std::string identifier, std::string text, gui_objects::Cookie sceneNodeId = {})
        : identifier_(std::move(identifier)), text_(std::move(text)), sceneNodeId_(sceneNodeId) {}

    const std::string& getIdentifier() const { return identifier_; }
    const std::string& getText() const { return text_; }
    /// The id of the scene node at fault, or the null cookie.
    gui_objects::Cookie getCookie() const { return sceneNodeId_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string identifier_;
    std::string text_;
    gui_objects::Cookie sceneNodeId_;
};

/// The exception being handled, in a form that can travel.
RenderingException describeCurrentException();

} // namespace kz

/*
 * Builds errors around a catalogue message or a cause, and turns them into a report for the user
 * or into a plain identifier and text.
 */
#include "kzcore/Exceptions.h"

#include "services/Reports.h"

namespace kz {

using fl::except::Key;

void MsgException::invoke() const {
    const auto severity = getMsgID().isWarning() ? services::Severity::Warning : services::Severity::Error;
    services::report({severity, GetID(), what(), getPropertyName()});
}

// The base is initialized before the member, so the message still reads the name before it is
// moved away.
PropertyException::PropertyException(std::string propertyName, const fl::except::IException& cause)
    : Cloneable(Key<"KORVAX:kzcore:exceptions", "InvalidProperty">(propertyName, cause.what())),
      propertyName_(std::move(propertyName)) {}

PropertyException::PropertyException(std::string text)
    : Cloneable(Key<"KORVAX:kzcore:exceptions", "InvalidValue">(text)), propertyName_(std::move(text)) {}

SceneNodeException::SceneNodeException(ombix::COSInterfacePtr object, const MsgException& cause)
    : Cloneable(cause.getMsgID()), object_(std::move(object)), cause_(cause.clone()) {
    // Tests the member, since the parameter has already been moved from.
    if (!object_ || object_->isDeleted())
        throw NotASceneNodeException();
}

// Rethrows the exception in flight to sort it by type, so it must be called while one is being
// handled; otherwise the bare throw terminates the program.
RenderingException describeCurrentException() {
    try {
        throw;
    } catch (const RenderingException& exception) {
        // Comes first and copies the whole value, which keeps the scene node's cookie; the later
        // branches leave it null.
        return exception;
    } catch (const fl::except::IUserException& exception) {
        return {exception.GetID(), exception.what()};
    } catch (const std::bad_alloc&) {
        return {"KORVAX:NoMem", "Out Of Memory"};
    } catch (const std::exception& exception) {
        return {services::internalError, exception.what()};
    } catch (...) {
        return {services::internalError, "Unknown exception"};
    }
}

} // namespace kz

#pragma once

#include "kzcore/Exceptions.h"
#include "services/Level.h"

namespace kz::renderer {

/// Where a renderer leaves the errors that do not stop it.
class ExceptionCollection {
public:
    virtual ~ExceptionCollection() = default;
    virtual Orvanta::System::Level getWarningLevel() const = 0;
    virtual void addException(const RenderingException& exception) = 0;
};

} // namespace kz::renderer

#include "kzutils/KZHandle.h"

namespace kzutils {

KZReference::~KZReference() {
    reference_->markDeleted();
}

} // namespace kzutils

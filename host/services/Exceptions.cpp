/*
 * Converts the text of `what()`, so derived classes supply it only once.
 */
#include "services/Exceptions.h"

#include "vy/Unicode.h"

std::u16string fl::except::IUserException::GetUnicodeMessageTxt() const {
    return vy::toUtf16(what());
}

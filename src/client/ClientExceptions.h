#pragma once

#include "kzcore/Exceptions.h"

namespace kz::openscenegraph {

template <services::FixedText Key>
using CanvasException = KeyedException<"KORVAX:kzcore:Canvas", Key>;

using DebugLogListenerException = CanvasException<"DebugLogListener">;
/// Also stands for a render-exception listener that is removed without having been added.
using StatisticsListenerException = CanvasException<"StatisticsListener">;
using RenderingMsgException = CanvasException<"RenderingException">;

using TooManyTokensException = CanvasException<"TooManyTokens">;
using ViewportNotValidException = CanvasException<"ViewportNotValid">;
using WaitingObjectReferenceInvalidException = CanvasException<"WaitingObjectReferenceInvalid">;
/// The command threw, or was dropped by a canvas that has closed.
using NoAnswerException = CanvasException<"NoAnswer">;

using InvalidTokenException = KeyedException<"KORVAX:kzcore:exceptions", "InvalidToken">;
using TokenNotReadyException = KeyedException<"KORVAX:kzcore:exceptions", "TokenNotReady">;
class TokenAlreadyReadyException final
    : public fl::except::Cloneable<TokenAlreadyReadyException, InvalidTokenException> {};

} // namespace kz::openscenegraph

#pragma once

#include "services/Messages.h"

#include <exception>
#include <memory>

namespace services {

/// A string literal as a template argument.
template <std::size_t Size>
struct FixedText {
    constexpr FixedText(const char (&literal)[Size]) {
        for (std::size_t i = 0; i < Size; ++i)
            text[i] = literal[i];
    }
    char text[Size]{};
};

} // namespace services

namespace fl::except {

/// The root of the host's exceptions, which can be kept and thrown again without losing their type.
class IException : public std::exception {
public:
    virtual std::unique_ptr<IException> clone() const = 0;
    [[noreturn]] virtual void rethrow() const = 0;
};

/// Derives `clone` and `rethrow` for the class `Self`.
template <class Self, class Base>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<IException> clone() const override { return std::make_unique<Self>(self()); }
    [[noreturn]] void rethrow() const override { throw Self(self()); }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

/// A fault of the program rather than of its user.
class IInternalException : public IException {};

template <services::FixedText Text>
class InternalException final : public Cloneable<InternalException<Text>, IInternalException> {
public:
    const char* what() const noexcept override { return Text.text; }
};

/// An error that the user can act on.
class IUserException : public IException {
public:
    virtual std::string GetID() const = 0;
    std::u16string GetUnicodeMessageTxt() const;
    /// The property of a host object that is at fault; empty when there is none.
    virtual std::string getPropertyName() const { return {}; }
};

/// An error whose text comes from the message catalogue.
class IMsgIDException : public IUserException {
public:
    explicit IMsgIDException(resource_core::BaseMsgID id) : id_(std::move(id)), text_(id_.getText()) {}

    const resource_core::BaseMsgID& getMsgID() const { return id_; }
    std::string GetID() const override { return id_.getIdentifier(); }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    resource_core::BaseMsgID id_;
    std::string text_;
};

/// One message of the catalogue. Its constructor takes the message's arguments, all texts.
template <services::FixedText Component, services::FixedText Name>
struct Key : resource_core::BaseMsgID {
    template <class... Texts>
    explicit Key(const Texts&... arguments) : BaseMsgID(Component.text, Name.text, sizeof...(Texts)) {
        [[maybe_unused]] std::size_t index = 0;
        (setArgument(index++, std::string(arguments)), ...);
    }
};

/// The exception for one `Key`. Its constructor takes the message's arguments.
template <class MessageKey, class Base = IMsgIDException>
class Exception : public Cloneable<Exception<MessageKey, Base>, Base> {
public:
    template <class... Texts>
    explicit Exception(const Texts&... arguments) : Cloneable<Exception, Base>(MessageKey(arguments...)) {}
};

} // namespace fl::except

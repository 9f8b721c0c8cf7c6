#pragma once

#include <any>
#include <memory>
#include <string>

namespace ombix {

/// A property's value on its way, held as the C++ type that its data type names. It owns nothing.
using COSValue = std::any;

/// Knows how to handle the values of one kind of property.
class COSDataType {
public:
    virtual ~COSDataType() = default;

    /// Stays the type's own.
    virtual COSValue getDefaultValue() const = 0;
    /// The copy is the caller's, to be given back to `release`.
    virtual COSValue copy(const COSValue& value) const = 0;
    virtual void release(const COSValue& value) const = 0;
    virtual bool isEqual(const COSValue& a, const COSValue& b) const = 0;
};

/// A value that is released through its type when it dies.
class OwnedValue {
public:
    OwnedValue(const COSDataType& type, COSValue value) : type_(type), value_(std::move(value)) {}
    ~OwnedValue() { type_.release(value_); }
    OwnedValue(const OwnedValue&) = delete;
    OwnedValue& operator=(const OwnedValue&) = delete;

    const COSValue& get() const { return value_; }

private:
    const COSDataType& type_;
    COSValue value_;
};

/// The names of the built-in types.
inline constexpr const char* anyType = "any";                    ///< `const vyArray*`, which may be null
inline constexpr const char* asciiStringType = "asciiString";    ///< `const char*`, which may be null
inline constexpr const char* singleScalarType = "single scalar"; ///< `double`, of single precision

/// The process's data types and the conversions between them. Host's thread only.
class COSTypeRepository {
public:
    /// Gives a value that the caller must release, or an empty one when this value has no equivalent.
    using Conversion = COSValue (*)(const COSValue& value);

    /// Both give null for what nobody has registered.
    static const COSDataType* getType(const std::string& name);
    static Conversion getConversion(const std::string& from, const std::string& to);

    static void addType(const std::string& name, std::unique_ptr<COSDataType> type);
    /// Null withdraws the conversion.
    static void setConversion(const std::string& from, const std::string& to, Conversion conversion);
};

} // namespace ombix

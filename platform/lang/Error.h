#pragma once

#include <exception>
#include <string>

namespace platform::lang {

// The runtime's error classes. Thrown by value, caught by reference; `what()` is
// the message alone, `toString()` the runtime's "Name: message" form.
class Error : public std::exception {
  public:
    explicit Error(std::string message = "", int errorID = 0)
        : mMessage(std::move(message)), mErrorID(errorID) {}

    const std::string& message() const { return mMessage; }
    int errorID() const { return mErrorID; }
    virtual const char* name() const { return "Error"; }
    std::string toString() const;
    // There is no captured stack; the text names the error, which is what handlers print.
    std::string getStackTrace() const { return toString(); }
    const char* what() const noexcept override { return mMessage.c_str(); }

  private:
    std::string mMessage;
    int mErrorID;
};

#define PLATFORM_LANG_ERROR_CLASS(Name)                                                                      \
    class Name : public Error {                                                                              \
      public:                                                                                                \
        using Error::Error;                                                                                  \
        const char* name() const override { return #Name; }                                                  \
    };

PLATFORM_LANG_ERROR_CLASS(ArgumentError)
PLATFORM_LANG_ERROR_CLASS(RangeError)
// Also the "null object reference" error of the runtime (errorID 1009).
PLATFORM_LANG_ERROR_CLASS(TypeError)
PLATFORM_LANG_ERROR_CLASS(ReferenceError)
// A malformed regular expression.
PLATFORM_LANG_ERROR_CLASS(SyntaxError)
PLATFORM_LANG_ERROR_CLASS(IllegalOperationError)
PLATFORM_LANG_ERROR_CLASS(IOError)
PLATFORM_LANG_ERROR_CLASS(EOFError)
PLATFORM_LANG_ERROR_CLASS(SecurityError)

#undef PLATFORM_LANG_ERROR_CLASS

// Malformed XML. The runtime reports it as a TypeError, so it prints as one; the
// message names the fault and the character offset where the parser stopped.
class XMLParseError : public TypeError {
  public:
    using TypeError::TypeError;
};

// The runtime's text for using a null reference.
TypeError nullObjectError();

} // namespace platform::lang

#pragma once

// GS::GSException: the kit's exception, with a message; its kinds derive from it.

#include <stdexcept>
#include <string>

namespace GS {

class GSException : public std::runtime_error {
public:
    explicit GSException(const std::string& message) : std::runtime_error(message) {}
    // The kind of failure, for messages ("CommunicationException", ...).
    virtual const char* GetName() const noexcept { return "GSException"; }
};

}  // namespace GS

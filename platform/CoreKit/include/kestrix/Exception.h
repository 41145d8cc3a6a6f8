#pragma once

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <exception>
#include <string>

namespace Kestrix {

// The program's exception: a message plus any tagged error information
// (boost::error_info) that the thrower attaches with operator<<.
class Exception : public virtual std::exception, public virtual boost::exception {
public:
    explicit Exception(std::string message);
    const char* what() const noexcept override;

private:
    std::string m_message;
};

}  // namespace Kestrix

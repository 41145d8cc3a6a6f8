/*
 * Owns the message text, so what()'s pointer lasts no longer than the exception.
 */
#include "kestrix/Exception.h"

namespace Kestrix {

Exception::Exception(std::string message) : m_message(std::move(message)) {}

const char* Exception::what() const noexcept { return m_message.c_str(); }

}  // namespace Kestrix

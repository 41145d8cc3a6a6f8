#pragma once

#include <QStringView>
#include <ostream>

// Writes the text as UTF-8, exactly its bytes, so paths and names reach the log readable.
std::ostream& operator<<(std::ostream& stream, QStringView text);

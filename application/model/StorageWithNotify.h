#pragma once

#include <qthelpers/QtNotifier.h>

namespace Kestrix::PDF::Util {

// A value whose writer announces every assignment through DataChanged.
template <class T>
class StorageWithNotify : public QtNotifier {
public:
    explicit StorageWithNotify(T initial = T()) : m_value(std::move(initial)) {}

    void Set(const T& value) {
        m_value = value;
        emit DataChanged();
    }
    const T& Get() const { return m_value; }

private:
    T m_value;
};

}  // namespace Kestrix::PDF::Util

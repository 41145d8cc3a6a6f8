/*
 * Holds type registrations in a queue until RegisterAll runs them. A Helper gathers the function
 * and optional URI and version, and its destructor hands them to the single registrar. Defaults
 * are filled in only when RegisterAll runs, so they may be set after types are queued but must be
 * set before that call.
 */
#include "QmlTypeRegistrar.h"

#include <vector>

namespace Kestrix::PDF::QML {

struct QmlTypeRegistrar::Impl {
    struct Entry {
        RegisterFunction function;
        // An empty value here or in the version fields means the registrar's default is used.
        std::optional<QString> uri;
        std::optional<int> major;
        std::optional<int> minor;
    };
    QString defaultUri;
    int defaultMajor = 1;
    int defaultMinor = 0;
    std::vector<Entry> queue;
};

QmlTypeRegistrar::Helper::Helper(RegisterFunction function) : m_function(std::move(function)) {}

QmlTypeRegistrar::Helper::Helper(Helper&& other) noexcept
    : m_function(std::move(other.m_function)),
      m_uri(std::move(other.m_uri)),
      m_major(other.m_major),
      m_minor(other.m_minor),
      m_active(other.m_active) {
    // Without this the moved-from Helper would queue a second entry from its destructor, with the
    // function already moved away.
    other.m_active = false;
}

QmlTypeRegistrar::Helper::~Helper() {
    if (m_active) QmlTypeRegistrar::GetInstance().RegisterHelper(std::move(*this));
}

QmlTypeRegistrar::Helper& QmlTypeRegistrar::Helper::SetUri(const QString& uri) {
    m_uri = uri;
    return *this;
}

QmlTypeRegistrar::Helper& QmlTypeRegistrar::Helper::SetVersion(int major, int minor) {
    m_major = major;
    m_minor = minor;
    return *this;
}

QmlTypeRegistrar& QmlTypeRegistrar::GetInstance() {
    // Created on first use, so static initialisers in other units can call this whatever order
    // they run in.
    static QmlTypeRegistrar instance;
    return instance;
}

QmlTypeRegistrar::QmlTypeRegistrar() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
QmlTypeRegistrar::~QmlTypeRegistrar() = default;

void QmlTypeRegistrar::RegisterHelper(Helper&& helper) {
    helper.m_active = false;
    m_impl->queue.push_back(
        {std::move(helper.m_function), std::move(helper.m_uri), helper.m_major, helper.m_minor});
}

void QmlTypeRegistrar::SetDefaultUri(const QString& uri) {
    m_impl->defaultUri = uri;
}

void QmlTypeRegistrar::SetDefaultVersion(int major, int minor) {
    m_impl->defaultMajor = major;
    m_impl->defaultMinor = minor;
}

void QmlTypeRegistrar::RegisterAll() {
    // The queue is not emptied, so a second call would run each registration again.
    for (const Impl::Entry& entry : m_impl->queue) {
        entry.function(entry.uri.value_or(m_impl->defaultUri),
                       entry.major.value_or(m_impl->defaultMajor),
                       entry.minor.value_or(m_impl->defaultMinor));
    }
}

}  // namespace Kestrix::PDF::QML
